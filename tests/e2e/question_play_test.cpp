// A first puzzle played through the automation protocol from the command line's --pack, as a
// person would: the tips, a scratch, the hints popup, the answer typed, the reward, Continue.
#include <gtest/gtest.h>

#include <cctype>
#include <set>

#include "e2e/session.hpp"
#include "support/temp_dir.hpp"

namespace {

std::vector<std::string> gameArgs(const std::string& dataDir, const std::string& pack) {
    std::vector<std::string> args = offlineArgs(dataDir);
    args.insert(args.end(), {"--pack", pack});
    return args;
}

TEST(QuestionPlay, FirstPuzzleFromTheCommandLineToContinue) {
    testing_support::TempDir dir;
    Session game(gameArgs(dir.sub("data"), "1"));
    ASSERT_TRUE(game.running());
    game.advance(4000);
    eng::Json state = game.state();
    ASSERT_EQ(state["scene"], "scene_question");
    EXPECT_EQ(state["pack"], 1);
    EXPECT_EQ(state["popup"], "tip");
    EXPECT_EQ(state["inPlay"], false);
    for (const char* name : {"back button", "coin icon", "hint button", "trash button", "well 1",
                             "tile 1", "tile 12", "splotch", "scratch meter"})
        EXPECT_TRUE(game.find(name)) << name;

    for (const char* ok : {"Tell Me More", "Tell Me More", "Ok, let's play!"}) {
        ASSERT_TRUE(game.tap(ok)) << ok;
        game.advance(300);
    }
    state = game.state();
    EXPECT_EQ(state["popup"], nullptr);
    EXPECT_EQ(state["inPlay"], true);
    const std::string answer = state["thing"].get<std::string>();
    ASSERT_EQ(state["answer"], std::string(answer.size(), '_'));
    ASSERT_EQ(state["tiles"].size(), 12u);

    // A short rub on the cover.
    auto splotch = game.find("splotch");
    ASSERT_TRUE(splotch);
    const double x = (*splotch)["x"].get<double>() + 11, y = (*splotch)["y"].get<double>() + 11;
    // Each touch is handled in the next frame.
    auto finger = [&](const char* phase, double fx) {
        game.touch(phase, fx, y);
        game.advance(17);
    };
    finger("began", x);
    for (int i = 1; i <= 10; ++i) finger("moved", x + 4 * i);
    finger("ended", x + 40);
    state = game.state();
    const int scratched = state["scratched"].get<int>();
    EXPECT_GT(scratched, 0);
    EXPECT_NEAR(state["covered"].get<double>(), 100.0 * (324 - scratched) / 324, 1e-9);
    EXPECT_EQ(state["meterOut"], false);

    ASSERT_TRUE(game.tap("hint button"));
    game.advance(300);
    EXPECT_EQ(game.state()["popup"], "hints");
    for (const char* row :
         {"Uncover picture", "Reveal a Letter", "Remove Letters", "Get More Coins"})
        EXPECT_TRUE(game.find(row)) << row;
    ASSERT_TRUE(game.tap("hints close"));
    game.advance(300);
    EXPECT_EQ(game.state()["popup"], nullptr);

    for (char c : answer) game.key(std::string(1, char(std::tolower(c))).c_str());
    game.advance(300);
    state = game.state();
    EXPECT_EQ(state["answer"], answer);
    EXPECT_EQ(state["solved"], true);
    EXPECT_EQ(state["inPlay"], false);
    game.advance(3500);
    EXPECT_GE(game.state()["coins"].get<int>(), 1);
    ASSERT_TRUE(game.tap("Continue >"));
    game.advance(500);
    state = game.state();
    EXPECT_EQ(state["scene"], "scene_question");
    EXPECT_EQ(state["solved"], false);
    EXPECT_NE(state["thing"], answer);
    EXPECT_EQ(state["popup"], nullptr) << "the tips are for the very first puzzle only";
    EXPECT_EQ(game.quit(), 0);
}

TEST(QuestionPlay, APackNumberThatNamesNoPackOpensTheTitle) {
    testing_support::TempDir dir;
    Session game(gameArgs(dir.sub("data"), "12"));
    game.advance(4000);
    EXPECT_EQ(game.state()["scene"], "scene_title");
    EXPECT_EQ(game.quit(), 0);
}

}  // namespace
