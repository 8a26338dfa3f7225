// A whole game through the automation protocol on a fresh data folder: the title, a pack, the
// tips, five solved puzzles, back to the chooser, a quit, and a second start that finds it all.
#include <gtest/gtest.h>

#include <cctype>

#include "e2e/session.hpp"
#include "support/temp_dir.hpp"

namespace {

// The key names sent are lower case, whatever case the answer is in. The cast matters because
// std::tolower is undefined for a negative char. Both halves of the key press are sent, and then
// 300 ms of game time pass before the caller types the next letter.
void typeLetter(Session& game, char c) {
    std::string name(1, char(std::tolower(static_cast<unsigned char>(c))));
    game.send({{"cmd", "key"}, {"name", name}, {"phase", "down"}});
    game.send({{"cmd", "key"}, {"name", name}, {"phase", "up"}});
    game.advance(300);
}

TEST(FullGame, FivePuzzlesSolvedAndAllOfItKeptAcrossARestart) {
    testing_support::TempDir dir;
    std::string data = dir.sub("data");
    // Declared outside the block so that it outlives the first session and can be compared with
    // what the second one loads.
    std::string unfinished;
    {
        Session game(offlineArgs(data));
        ASSERT_TRUE(game.running());
        game.advance(4000);
        ASSERT_EQ(game.state()["scene"], "scene_title");
        ASSERT_TRUE(game.tap("Play!"));
        ASSERT_EQ(game.state()["scene"], "scene_choose_level");
        game.advance(1100);
        ASSERT_TRUE(game.tap("pack 1"));
        game.advance(300);
        ASSERT_EQ(game.state()["scene"], "scene_question");

        // The three first-play tips, answered as a player would.
        for (const char* ok : {"Tell Me More", "Tell Me More", "Ok, let's play!"}) {
            ASSERT_EQ(game.state()["popup"], "tip") << ok;
            ASSERT_TRUE(game.tap(ok)) << ok;
            game.advance(200);
        }
        ASSERT_EQ(game.state()["inPlay"], true);

        std::vector<std::string> solved;
        // The answers come from the game's own state, so the test does not depend on which puzzles
        // the seed deals.
        for (int puzzle = 1; puzzle <= 5; ++puzzle) {
            std::string answer = game.state()["thing"].get<std::string>();
            for (char c : answer) typeLetter(game, c);
            game.advance(3500);
            // One snapshot taken after the wait. Continue is looked up by name in the display
            // tree, so the tap below fails if the button is not showing by then.
            eng::Json s = game.state();
            ASSERT_EQ(s["solved"], true) << answer;
            solved.push_back(answer);
            ASSERT_TRUE(game.tap("Continue >")) << "after " << answer;
            game.advance(500);
        }
        eng::Json s = game.state();
        // 5 puzzles at 5 coins each make 25. Nothing here scratches the cover, which would make
        // the reward less certain.
        EXPECT_EQ(s["coins"], 25) << "five coins for each puzzle solved under a full cover";
        // Start the sixth and leave it half done.
        unfinished = s["thing"].get<std::string>();
        // One letter is enough to tell a restored board from a newly dealt one when the second
        // session opens the pack.
        typeLetter(game, unfinished[0]);
        ASSERT_TRUE(game.tap("back button"));
        game.advance(1200);
        ASSERT_EQ(game.state()["scene"], "scene_choose_level");
        EXPECT_TRUE(game.showsText("Solved 5 of 50 pics"));
        // quit() waits for the process to exit, so the second session cannot start on the folder
        // while the first is still writing to it.
        EXPECT_EQ(game.quit(), 0);
    }
    Session again(offlineArgs(data));
    again.advance(4000);
    EXPECT_EQ(again.state()["coins"], 25);
    ASSERT_TRUE(again.tap("Play!"));
    again.advance(1100);
    EXPECT_TRUE(again.showsText("Solved 5 of 50 pics"));
    ASSERT_TRUE(again.tap("pack 1"));
    again.advance(300);
    eng::Json s = again.state();
    // The same puzzle must come back, not the next one dealt from the pack.
    EXPECT_EQ(s["thing"], unfinished);
    // Only the first place was filled, so only that one is compared.
    EXPECT_EQ(s["answer"].get<std::string>().substr(0, 1), unfinished.substr(0, 1));
    EXPECT_EQ(again.quit(), 0);
}

}  // namespace
