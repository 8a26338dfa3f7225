// A first puzzle played through the automation protocol from the command line's --pack, as a
// person would: the tips, a scratch, the hints popup, the answer typed, the reward, Continue.
#include <gtest/gtest.h>

#include <cctype>
#include <set>

#include "e2e/session.hpp"
#include "support/temp_dir.hpp"

namespace {

// Builds on offlineArgs, so these runs keep its fixed seed and unreachable servers. The pack
// travels as text, which lets a test pass a number that names no pack.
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
    // No tap leads here: --pack alone takes the game past the title and the chooser.
    ASSERT_EQ(state["scene"], "scene_question");
    EXPECT_EQ(state["pack"], 1);
    EXPECT_EQ(state["popup"], "tip");
    // The board is already built behind the tip, as the names below show, but play has not begun
    // until the last tip is answered.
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
    // Copied out because state is assigned again below, while the answer is still needed to type
    // it and to compare it with the next puzzle.
    const std::string answer = state["thing"].get<std::string>();
    // An empty place reads as '_', so a four-letter answer starts as "____".
    ASSERT_EQ(state["answer"], std::string(answer.size(), '_'));
    ASSERT_EQ(state["tiles"].size(), 12u);

    // A short rub on the cover.
    ASSERT_TRUE(game.rubSplotch());
    state = game.state();
    const int scratched = state["scratched"].get<int>();
    EXPECT_GT(scratched, 0);
    // The cover has 324 pieces, and covered is the percentage still in place. With 18 scratched it
    // would be 100 * 306 / 324, about 94.4.
    EXPECT_NEAR(state["covered"].get<double>(), 100.0 * (324 - scratched) / 324, 1e-9);
    EXPECT_EQ(state["meterOut"], false);

    ASSERT_TRUE(game.tap("hint button"));
    game.advance(300);
    EXPECT_EQ(game.state()["popup"], "hints");
    for (const char* row :
         {"Uncover picture", "Reveal a Letter", "Remove Letters", "Get More Coins"})
        EXPECT_TRUE(game.find(row)) << row;
    // The popup has to be closed before typing, and the check below makes sure it is gone.
    ASSERT_TRUE(game.tap("hints close"));
    game.advance(300);
    EXPECT_EQ(game.state()["popup"], nullptr);

    // key() lets 20 ms pass after the press and 20 more after the release, so each letter takes 40
    // ms of game time.
    for (char c : answer) game.key(std::string(1, char(std::tolower(c))).c_str());
    game.advance(300);
    state = game.state();
    EXPECT_EQ(state["answer"], answer);
    EXPECT_EQ(state["solved"], true);
    // Solving ends play at once, before the reward and the Continue button have had their time.
    EXPECT_EQ(state["inPlay"], false);
    game.advance(3500);
    // The rub has removed part of the cover, so the full reward of five cannot be counted on, and
    // only the lower bound is checked.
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

// Quit a moment after a scratch and a placed tile, long before the five-second save: the next run
// on the folder shows the same board and cover.
TEST(QuestionPlay, QuitKeepsTheLastMomentsOfPlay) {
    testing_support::TempDir dir;
    // Gathers what has to survive a restart in one value, so the two runs can be compared field by
    // field. The cover is kept as the position of each splotch, in the order the tree lists them.
    auto board = [](Session& game) {
        eng::Json state = game.state();
        eng::Json kept = {{"thing", state["thing"]},
                          {"scratched", state["scratched"]},
                          {"answer", state["answer"]},
                          {"tiles", state["tiles"]}};
        eng::Json cover = eng::Json::array();
        // Held: a loop over a field of the answer itself would outlive the answer.
        const eng::Json tree = game.send({{"cmd", "tree"}});
        for (const auto& o : tree["objects"])
            if (o["name"] == "splotch") cover.push_back({o["x"], o["y"]});
        kept["cover"] = cover;
        return kept;
    };
    // Brings either run to a playable board. It polls for the scene, up to 10 steps of 500 ms, and
    // answers tips only while one is showing, so it also works on a folder where they have been
    // seen. An ASSERT in a lambda returns from the lambda alone, and needs it to return void.
    auto open = [](Session& game) {
        for (int i = 0; i < 10 && game.state()["scene"] != "scene_question"; ++i) game.advance(500);
        ASSERT_EQ(game.state()["scene"], "scene_question");
        for (int i = 0; i < 3 && game.state()["popup"] == "tip"; ++i) {
            ASSERT_TRUE(game.tap(i < 2 ? "Tell Me More" : "Ok, let's play!"));
            game.advance(300);
        }
        ASSERT_EQ(game.state()["inPlay"], true);
    };
    // Filled in the first run and read after the second has started, so it lives outside the
    // block.
    eng::Json before;
    {
        Session game(gameArgs(dir.sub("data"), "2"));
        ASSERT_TRUE(game.running());
        open(game);
        auto splotch = game.find("splotch");
        ASSERT_TRUE(splotch);
        // x and y in the tree are the object's top left corner. The stroke starts 11 units in from
        // it both ways, and so on the splotch instead of its edge.
        const double x = (*splotch)["x"].get<double>() + 11;
        const double y = (*splotch)["y"].get<double>() + 11;
        game.touch("began", x, y);
        // 17 ms is about one frame at 60 a second, so each touch gets a frame of its own.
        game.advance(17);
        game.touch("moved", x + 30, y);
        game.advance(17);
        game.touch("ended", x + 30, y);
        game.advance(17);
        const std::string answer = game.state()["thing"].get<std::string>();
        game.key(std::string(1, char(std::tolower(answer[0]))).c_str());
        game.advance(300);
        before = board(game);
        // Without these two guards the test could pass by comparing two untouched boards.
        ASSERT_GT(before["scratched"].get<int>(), 0);
        ASSERT_EQ(before["answer"].get<std::string>()[0], answer[0]);
        // The quit comes well under a second after the first touch, so it is the exit itself that
        // must save the board.
        EXPECT_EQ(game.quit(), 0);
    }
    Session again(gameArgs(dir.sub("data"), "2"));
    open(again);
    const eng::Json after = board(again);
    for (const char* field : {"thing", "scratched", "answer", "tiles"})
        EXPECT_EQ(after[field], before[field]) << field;
    // The sizes have to match before the loop below may index both arrays with the same i.
    ASSERT_EQ(after["cover"].size(), before["cover"].size());
    for (size_t i = 0; i < after["cover"].size(); ++i) {
        // k is 0 for x and 1 for y. Positions are compared within 0.2 of a unit instead of
        // exactly.
        for (size_t k = 0; k < 2; ++k)
            EXPECT_NEAR(after["cover"][i][k].get<double>(), before["cover"][i][k].get<double>(),
                        0.2)
                << i;
    }
    EXPECT_EQ(again.quit(), 0);
}

// A mouse reports a quick stroke at only a few points; the cover is scratched along the whole line.
class FastStroke : public ::testing::Test {
  protected:
    // The folder must be declared before the game, whose initialiser asks it for a path. Members
    // are destroyed in reverse, so the session also goes before its folder does.
    testing_support::TempDir dir;
    Session game{gameArgs(dir.sub("data"), "1")};
    // The tree's entry for the cover, taken once in SetUp. The strokes work out their ends from
    // its x, y, width and height.
    eng::Json cover;

    // Leaves the game in play with a full cover. A failed ASSERT here keeps the test body from
    // running, so the tests may rely on cover being filled.
    void SetUp() override {
        ASSERT_TRUE(game.running());
        game.advance(4000);
        for (const char* ok : {"Tell Me More", "Tell Me More", "Ok, let's play!"}) {
            ASSERT_TRUE(game.tap(ok)) << ok;
            game.advance(300);
        }
        ASSERT_EQ(game.state()["inPlay"], true);
        auto found = game.find("cover");
        ASSERT_TRUE(found);
        cover = *found;
    }

    // Down near the cover's left edge, one move to its right edge, up there.
    void stroke(double y) {
        // Both ends lie 6 units inside the cover. For a cover at x 10 and 300 wide, the stroke
        // would run from 16 to 304.
        const double left = cover["x"].get<double>() + 6;
        const double right = cover["x"].get<double>() + cover["width"].get<double>() - 6;
        game.touch("began", left, y);
        game.advance(17);
        // The only report between the ends, so whatever is scratched in the middle comes from the
        // game filling in the line.
        game.touch("moved", right, y);
        game.advance(17);
        game.touch("ended", right, y);
        game.advance(17);
    }
    int scratched() { return game.state()["scratched"].get<int>(); }
};

TEST_F(FastStroke, OneMoveAcrossTheCoverScratchesEveryColumnItCrosses) {
    stroke(cover["y"].get<double>() + cover["height"].get<double>() / 2);
    // 18 columns; the ends alone would take a handful.
    EXPECT_GE(scratched(), 18);
    // 162 is where the meter runs out, half of the 324 pieces. One stroke must stay below it, or
    // the count would show the limit instead of the line's width.
    EXPECT_LT(scratched(), 162);
    EXPECT_EQ(game.state()["meterOut"], false);
}

TEST_F(FastStroke, StrokesStopAtTheMeterAsSingleTouchesDo) {
    const double top = cover["y"].get<double>(), height = cover["height"].get<double>();
    // Rows are 6 units apart, starting 4 below the top edge. The count is asked for before each
    // stroke, so the loop ends at the first one that empties the meter.
    for (double y = top + 4; y < top + height - 4 && scratched() < 162; y += 6) stroke(y);
    // Exactly 162, not merely at least: the stroke that reaches the limit has to stop partway
    // along its line.
    EXPECT_EQ(scratched(), 162);
    EXPECT_EQ(game.state()["meterOut"], true);
    stroke(top + height / 2);
    EXPECT_EQ(scratched(), 162) << "a dry meter lets nothing more go";
    // 100 * (324 - 162) / 324 is 50, so half of the cover stays on for good.
    EXPECT_DOUBLE_EQ(game.state()["covered"].get<double>(), 50);
}

TEST(QuestionPlay, APackNumberThatNamesNoPackOpensTheTitle) {
    testing_support::TempDir dir;
    Session game(gameArgs(dir.sub("data"), "12"));
    // The same wait that brings a valid pack to its question scene, so the title is where the game
    // has settled and not a screen it is passing through.
    game.advance(4000);
    EXPECT_EQ(game.state()["scene"], "scene_title");
    EXPECT_EQ(game.quit(), 0);
}

}  // namespace
