#include "gameplay/scene_question.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "engine/alert.hpp"
#include "engine/stage.hpp"
#include "gameplay/board_view.hpp"
#include "gameplay/hints_popup.hpp"
#include "gameplay/scratch_meter.hpp"
#include "rewards/coins_popup.hpp"
#include "state/progress.hpp"
#include "state/saver.hpp"
#include "support/game_fixture.hpp"
#include "toolkit/buttons.hpp"
#include "toolkit/coin_stack_icon.hpp"
#include "toolkit/colors.hpp"
#include "toolkit/popups.hpp"
#include "toolkit/toast.hpp"

namespace {

using game::SceneQuestion;
using testing_support::GameFixture;

constexpr double kFrame = 1000.0 / 60;

void collect(const eng::ObjectPtr& obj, const std::string& name, std::vector<eng::ObjectPtr>& out) {
    if (obj->name == name) out.push_back(obj);
    if (auto group = std::dynamic_pointer_cast<eng::Group>(obj)) {
        for (const auto& child : group->children()) collect(child, name, out);
    }
}

class QuestionTest : public ::testing::Test {
  protected:
    GameFixture g;
    game::App& app() { return g.game(); }

    // Some progress elsewhere, so the first-play tips stay away.
    void skipTips() {
        auto other = g.pack(11);
        app().progress->recordSolve(*other, *other->things[0], 50, 1);
    }

    void play(int packIndex) {
        app().current.pack = g.pack(packIndex);
        ASSERT_TRUE(g.engine().scenes().gotoScene("scene_question"));
        g.engine().advance(500);
        ASSERT_EQ(state()["scene"], "scene_question");
    }

    eng::Json state() { return app().state(); }
    eng::Json stateTiles() { return app().state()["tiles"]; }
    SceneQuestion& scene() {
        return *dynamic_cast<SceneQuestion*>(g.engine().scenes().find("scene_question"));
    }

    std::vector<eng::ObjectPtr> named(const std::string& name) {
        std::vector<eng::ObjectPtr> out;
        collect(std::static_pointer_cast<eng::DisplayObject>(
                    g.engine().stage().root().shared_from_this()),
                name, out);
        return out;
    }
    eng::ObjectPtr one(const std::string& name) {
        auto all = named(name);
        return all.empty() ? nullptr : all.front();
    }
    eng::Point centreOf(const std::string& name) {
        auto obj = one(name);
        EXPECT_TRUE(obj) << name;
        if (!obj) return {0, 0};
        eng::Bounds b = obj->contentBounds();
        return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
    }
    void tapNamed(const std::string& name) {
        eng::Point p = centreOf(name);
        g.tap(p.x, p.y);
    }
    // A puzzle of the second pack, that many coins, and the hints popup open.
    void openHints(int64_t coins) {
        skipTips();
        app().progress->setCoins(coins);
        play(2);
        tapNamed("hint button");
        g.engine().advance(300);
    }

    // Scratches splotches one at a time, as a finger landing on each alone would.
    void scratch(int count) {
        auto splotches = named("splotch");
        ASSERT_GE(int(splotches.size()), count);
        for (int i = 0; i < count; ++i) {
            auto& s = splotches[size_t(i)];
            s->onTouch({eng::TouchPhase::Began, s->x, s->y});
        }
    }

    std::string answer() { return state()["thing"].get<std::string>(); }

    // Each splotch of the cover as the save rounds it.
    struct Mark {
        float x, y, rotation, alpha;
    };
    std::vector<Mark> coverMarks() {
        std::vector<Mark> list;
        for (const auto& s : named("splotch")) list.push_back({s->x, s->y, s->rotation, s->alpha});
        return list;
    }
    void expectCover(const std::vector<Mark>& before) {
        const auto after = coverMarks();
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i) {
            EXPECT_NEAR(after[i].x, before[i].x, 0.05) << i;
            EXPECT_NEAR(after[i].y, before[i].y, 0.05) << i;
            EXPECT_NEAR(after[i].rotation, before[i].rotation, 0.5) << i;
            EXPECT_NEAR(after[i].alpha, before[i].alpha, 0.005) << i;
        }
    }

    // Types the answer; the last tile is still in flight when this returns.
    void typeAnswer() {
        std::string word = answer();
        for (char c : word) g.key(std::string(1, char(std::tolower(c))));
    }

    // Frames until the puzzle is solved; the time it was solved.
    double solve() {
        typeAnswer();
        for (int i = 0; i < 60 && !state()["solved"].get<bool>(); ++i) g.engine().step();
        EXPECT_TRUE(state()["solved"].get<bool>());
        return g.engine().getTimer();
    }

    void press(const std::shared_ptr<game::Button>& button) {
        ASSERT_TRUE(button);
        button->onTouch({eng::TouchPhase::Began, button->x, button->y});
        button->onTouch({eng::TouchPhase::Ended, button->x, button->y});
        g.engine().advance(200);
    }
};

TEST(QuestionScore, CoinsByTheCoverStillInPlace) {
    const std::pair<double, int> cases[] = {{100, 5}, {90, 5},   {89.99, 4}, {80, 4},   {79.9, 3},
                                            {70, 3},  {69.9, 2}, {60, 2},    {59.9, 1}, {0, 1}};
    for (auto [percent, coins] : cases)
        EXPECT_EQ(SceneQuestion::coinsFor(percent), coins) << percent;
}

TEST_F(QuestionTest, ThirtyTwoScratchedPaysFiveAndThirtyThreeFour) {
    skipTips();
    for (auto [scratched, coins] : {std::pair{32, 5}, std::pair{33, 4}}) {
        app().progress->setCoins(10);
        play(2);
        scratch(scratched);
        EXPECT_EQ(state()["scratched"], scratched);
        const double solvedAt = solve();
        g.engine().advance(5000 - (g.engine().getTimer() - solvedAt));
        EXPECT_EQ(app().progress->getCoins(), 10 + coins) << scratched;
        auto score = app().progress->getScore(g.pack(2)->name, app().current.thing->name);
        ASSERT_TRUE(score);
        EXPECT_EQ(score->coins, coins);
        g.engine().scenes().gotoScene("scene_title");
        g.engine().advance(1000);
    }
}

// Leaving at any moment of the finish sequence, the raked coins are the ones already saved.
TEST_F(QuestionTest, TheBackButtonAtAnyMomentAfterTheSolveLeavesItsCoinsPaidOnce) {
    skipTips();
    app().progress->setCoins(10);
    int64_t expected = 10;
    for (int delay = 0; delay <= 4000; delay += 100) {
        play(2);
        const double solvedAt = solve();  // nothing scratched: five coins
        expected += 5;
        // Every few solves the rating question stands in front of the screen.
        if (app().alert().current()) app().alert().press("No, tell us why");
        g.engine().advance(std::max(0.0, solvedAt + delay - g.engine().getTimer()));
        tapNamed("back button");
        g.engine().advance(1000);
        ASSERT_NE(state()["scene"], "scene_question") << delay;
        EXPECT_EQ(app().progress->getCoins(), expected) << delay;
        EXPECT_EQ(game::Saver(g.engine().storage()).Load("scores.txt").value()["coins"], expected)
            << delay;
        if (delay % 1000 == 0) {
            g.restart();
            EXPECT_EQ(app().progress->getCoins(), expected) << delay;
        }
    }
}

TEST_F(QuestionTest, ANewPuzzleIsSavedWhenFirstShown) {
    skipTips();
    play(2);
    const eng::Json before = state();
    auto saved = app().progress->getQuestionInPlay(*g.pack(2));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->thingName, answer());
    // A fresh run a moment later, with no leaving: the same puzzle and letters.
    g.restart();
    skipTips();
    play(2);
    EXPECT_EQ(state()["thing"], before["thing"]);
    EXPECT_EQ(state()["tiles"], before["tiles"]);
}

// Each paid hint's board is saved before its charge: a fresh run right after shows it.
TEST_F(QuestionTest, APaidHintsBoardComesBackInAFreshRun) {
    struct Case {
        const char* hint;
        int64_t coinsLeft;
    };
    const Case cases[] = {
        {"Reveal a Letter", 150}, {"Remove Letters", 125}, {"Uncover picture", 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint);
        openHints(200);
        tapNamed(c.hint);
        // The frame the hint is charged: a revealed letter is still on its way for 250 ms.
        for (int i = 0; i < 30 && app().progress->getCoins() == 200; ++i) g.engine().step();
        const eng::Json board = state();
        g.restart();
        EXPECT_EQ(app().progress->getCoins(), c.coinsLeft);
        skipTips();
        play(2);
        for (const char* field : {"thing", "answer", "tiles", "usedRemoveHint", "scratched"})
            EXPECT_EQ(state()[field], board[field]) << field;
        app().progress->clearQuestionInPlay(*g.pack(2));
        g.restart();
    }
}

// From the moment the last tile leaves for its well nothing may change the board or take coins:
// each way in, pressed while that tile flies or after the solve.
TEST_F(QuestionTest, NothingIsBoughtOrChangedOnceTheAnswerIsSpelled) {
    struct Case {
        const char* what;
        std::function<void()> press;
    };
    const Case cases[] = {
        {"uncover picture", [this] { scene().hintRevealFullPic(); }},
        {"reveal a letter", [this] { scene().hintRevealCorrectLetter(); }},
        {"remove letters", [this] { scene().hintRemoveUselessLetters(); }},
        {"hint button", [this] { tapNamed("hint button"); }},
        {"backspace", [this] { g.key("backspace"); }},
        {"a rack letter",
         [this] {
             for (const auto& tile : stateTiles()) {
                 if (tile["state"] != int(game::TileState::Unused)) continue;
                 const std::string letter = tile["letter"].get<std::string>();
                 g.key(std::string(1, char(std::tolower(letter[0]))));
                 return;
             }
         }},
    };
    // The shop stays shut only while the tile flies; the solved screen sells as any other.
    const Case flightOnly[] = {
        {"get more coins", [this] { scene().showCoinsPurchasePopup(); }},
        {"coin icon", [this] { tapNamed("coin icon"); }},
    };
    skipTips();
    constexpr int64_t kCoins = 500;
    std::vector<std::pair<const Case*, bool>> runs;
    for (const Case& c : cases)
        for (bool flying : {true, false}) runs.emplace_back(&c, flying);
    for (const Case& c : flightOnly) runs.emplace_back(&c, true);
    for (auto [c, flying] : runs) {
        SCOPED_TRACE(std::string(c->what) + (flying ? " while the last tile flies" : " solved"));
        app().progress->setCoins(kCoins);
        play(2);
        const std::string word = answer();
        for (size_t i = 0; i + 1 < word.size(); ++i)
            g.key(std::string(1, char(std::tolower(word[i]))));
        g.engine().advance(400);
        g.key(std::string(1, char(std::tolower(word.back()))));
        if (!flying) g.engine().advance(400);
        EXPECT_EQ(state()["solved"], !flying);
        c->press();
        g.engine().advance(400);
        const eng::Json now = state();
        EXPECT_TRUE(now["solved"].get<bool>());
        EXPECT_EQ(now["answer"], word);
        // Nothing scratched: the solve's five coins and nothing taken.
        EXPECT_EQ(app().progress->getCoins(), kCoins + 5);
        EXPECT_EQ(now["popup"], nullptr);
        EXPECT_EQ(now["usedRemoveHint"], false);
        EXPECT_EQ(g.engine().stage().overlay().numChildren(), 0u);
        EXPECT_TRUE(named("coins_popup").empty());
        EXPECT_TRUE(named("hints popup").empty());
        EXPECT_TRUE(now["popups"].empty());
        if (app().alert().current()) app().alert().press("No, tell us why");
        g.engine().scenes().gotoScene("scene_title");
        g.engine().advance(1000);
    }
}

TEST_F(QuestionTest, APackBoughtOnTheSolvedScreenIsCreditedOnceBesideTheSolve) {
    skipTips();
    app().progress->setCoins(100);
    play(2);
    solve();
    g.engine().advance(300);
    tapNamed("coin icon");
    g.engine().advance(300);
    ASSERT_EQ(state()["popup"], "coins");
    tapNamed("coin pack 5");
    g.engine().advance(5000);
    EXPECT_EQ(state()["popup"], nullptr);
    const int64_t expected = 100 + 5 + app().coinsPopup->coin_prices[4];
    EXPECT_EQ(app().progress->getCoins(), expected);
    EXPECT_EQ(dynamic_cast<game::CoinStackIcon&>(*one("coin icon")).getCoinAmountDisplayed(),
              std::to_string(expected));
    g.restart();
    EXPECT_EQ(app().progress->getCoins(), expected);
}

// A full row that is not the answer shakes the wells and plays "wrong"; its tiles stay, and one
// letter changed to the right one solves it without either.
TEST_F(QuestionTest, AFullWrongRowShakesAndSaysSoAndTheRightOneDoesNot) {
    skipTips();
    play(2);
    const std::string word = answer();
    for (size_t i = 0; i + 1 < word.size(); ++i) g.key(std::string(1, char(std::tolower(word[i]))));
    g.engine().advance(400);
    std::string wrongLetter;
    for (const auto& tile : stateTiles()) {
        const std::string letter = tile["letter"];
        if (tile["state"] == int(game::TileState::Unused) && letter[0] != word.back())
            wrongLetter = letter;
    }
    ASSERT_FALSE(wrongLetter.empty());
    auto wells = one("wells");
    ASSERT_TRUE(wells);
    const float restX = wells->x;
    // The farthest the wells go from their place in the next 600 ms, and the sounds played.
    auto watch = [&](const std::string& letter, std::vector<std::string>& sounds) {
        const size_t mark = g.soundMark();
        g.key(std::string(1, char(std::tolower(letter[0]))));
        float farthest = 0;
        for (int i = 0; i < 36; ++i) {
            g.engine().step();
            farthest = std::max(farthest, std::abs(wells->x - restX));
        }
        sounds = g.soundsPlayedSince(mark);
        return farthest;
    };
    auto played = [](const std::vector<std::string>& sounds, const std::string& file) {
        return std::find(sounds.begin(), sounds.end(), file) != sounds.end();
    };

    std::vector<std::string> sounds;
    EXPECT_GT(watch(wrongLetter, sounds), 5);
    EXPECT_TRUE(played(sounds, "sounds/wrong.mp3"));
    EXPECT_FLOAT_EQ(wells->x, restX);
    const eng::Json wrongRow = state();
    EXPECT_EQ(wrongRow["answer"], word.substr(0, word.size() - 1) + wrongLetter);
    EXPECT_FALSE(wrongRow["solved"].get<bool>());
    EXPECT_TRUE(wrongRow["inPlay"].get<bool>());
    int inWells = 0;
    for (const auto& tile : wrongRow["tiles"]) inWells += tile["whereUsed"].get<int>() > 0;
    EXPECT_EQ(inWells, int(word.size()));

    g.key("backspace");
    g.engine().advance(400);
    EXPECT_EQ(watch(std::string(1, word.back()), sounds), 0);
    EXPECT_FALSE(played(sounds, "sounds/wrong.mp3"));
    EXPECT_TRUE(state()["solved"].get<bool>());
}

TEST_F(QuestionTest, TheMeterRunsOutOnThe162ndSplotchAndThenOnlyClangs) {
    skipTips();
    play(2);
    scratch(161);
    EXPECT_FALSE(state()["meterOut"].get<bool>());
    scratch(1);
    EXPECT_TRUE(state()["meterOut"].get<bool>());
    EXPECT_EQ(state()["scratched"], 162);
    EXPECT_DOUBLE_EQ(state()["covered"].get<double>(), 50);
    EXPECT_EQ(named("splotch").size(), 162u);

    g.engine().advance(500);
    auto splotch = named("splotch").front();
    size_t mark = g.soundMark();
    splotch->onTouch({eng::TouchPhase::Began, splotch->x, splotch->y});
    auto sounds = g.soundsPlayedSince(mark);
    EXPECT_EQ(sounds, std::vector<std::string>{"sounds/clang.mp3"});
    g.engine().advance(500);
    mark = g.soundMark();
    splotch->onTouch({eng::TouchPhase::Moved, splotch->x + 1, splotch->y});
    EXPECT_TRUE(g.soundsPlayedSince(mark).empty());
    EXPECT_EQ(state()["scratched"], 162);
    EXPECT_EQ(named("splotch").size(), 162u);
}

TEST_F(QuestionTest, OneTouchWhereThreeSplotchesOverlapRemovesAllThree) {
    skipTips();
    play(2);
    // Find a point of the cover under exactly three splotches.
    auto cover = one("cover");
    ASSERT_TRUE(cover);
    eng::Bounds box = cover->contentBounds();
    std::optional<eng::Point> found;
    for (float y = box.yMin + 20; y < box.yMax - 20 && !found; y += 0.5f) {
        for (float x = box.xMin + 20; x < box.xMax - 20 && !found; x += 0.5f) {
            int n = 0;
            for (const auto& hit : g.engine().stage().hitList(x, y)) n += hit->name == "splotch";
            if (n == 3) found = eng::Point{x, y};
        }
    }
    ASSERT_TRUE(found);
    g.touch(eng::TouchPhase::Began, found->x, found->y);
    EXPECT_EQ(state()["scratched"], 3);
    EXPECT_EQ(named("splotch").size(), 321u);
    g.touch(eng::TouchPhase::Ended, found->x, found->y);
}

TEST_F(QuestionTest, ATilePlacedWhileItPopsInEndsAtTheWellsSize) {
    skipTips();
    app().current.pack = g.pack(2);
    // The pop-in: 150 ms, the last of the twelve tiles starting 480 ms in.
    for (int frame = 0; frame <= 40; ++frame) {
        ASSERT_TRUE(g.engine().scenes().gotoScene("scene_choose_level"));
        ASSERT_TRUE(g.engine().scenes().gotoScene("scene_question"));
        for (int i = 0; i < frame; ++i) g.frame();
        for (int index : {1, 6, 12}) {
            auto& tile = *scene().board().tiles().at(size_t(index) - 1);
            // As a typed letter or a tap would: only a tile that takes taps.
            if (!tile.takesTaps()) continue;
            tile.press();
            tile.release();
        }
        g.engine().advance(1000);
        for (const auto& tile : scene().board().tiles()) {
            const float expected = tile->model().whereUsed > 0 ? game::Tile::kScaleInWell : 1;
            EXPECT_FLOAT_EQ(tile->xScale, expected) << "frame " << frame << ", " << tile->name;
            EXPECT_FLOAT_EQ(tile->yScale, expected) << "frame " << frame << ", " << tile->name;
        }
    }
}

TEST_F(QuestionTest, AFingerDrawnAcrossTheCoverScratchesWhatItPasses) {
    skipTips();
    play(2);
    eng::Bounds box = one("cover")->contentBounds();
    const float y = (box.yMin + box.yMax) / 2;
    g.touch(eng::TouchPhase::Began, box.xMin + 2, y);
    for (float x = box.xMin + 2; x < box.xMax - 2; x += 4) g.touch(eng::TouchPhase::Moved, x, y);
    g.touch(eng::TouchPhase::Ended, box.xMax - 2, y);
    const int scratched = state()["scratched"].get<int>();
    EXPECT_GE(scratched, 18);
    EXPECT_LT(scratched, 162);
    EXPECT_EQ(int(named("splotch").size()), 324 - scratched);
}

TEST_F(QuestionTest, UncoveringThePictureLeavesOneCoinAndIsThenUnavailable) {
    openHints(200);
    ASSERT_EQ(state()["popup"], "hints");
    tapNamed("Uncover picture");
    g.engine().advance(400);
    EXPECT_EQ(state()["popup"], nullptr);
    EXPECT_EQ(app().progress->getCoins(), 150);
    EXPECT_EQ(state()["scratched"], 324);
    EXPECT_TRUE(named("splotch").empty());

    tapNamed("hint button");
    g.engine().advance(300);
    ASSERT_EQ(state()["popup"], "hints");
    EXPECT_NEAR(one("Uncover picture")->alpha, 0.5, 1e-6);
    tapNamed("Uncover picture");
    tapNamed("Uncover picture price");
    g.engine().advance(400);
    EXPECT_EQ(state()["popup"], "hints");
    EXPECT_EQ(app().progress->getCoins(), 150);
    tapNamed("hints close");
    g.engine().advance(400);
    EXPECT_EQ(state()["popup"], nullptr);
    EXPECT_EQ(app().progress->getCoins(), 150);

    solve();
    g.engine().advance(5000);
    EXPECT_EQ(app().progress->getCoins(), 151);
}

TEST_F(QuestionTest, AHintWithoutEnoughCoinsOpensTheShopAndPaysNothing) {
    openHints(49);
    tapNamed("Reveal a Letter");
    g.engine().advance(400);
    EXPECT_EQ(state()["popup"], "coins") << "the hints popup gives way to the coin shop";
    EXPECT_EQ(app().progress->getCoins(), 49);
    for (const auto& t : stateTiles()) EXPECT_EQ(t["state"], int(game::TileState::Unused));
    EXPECT_EQ(state()["toast"], "Not enough coins");
    ASSERT_TRUE(g.toastColor());
    EXPECT_FLOAT_EQ(g.toastColor()->r, game::colors::red.r);
    EXPECT_FLOAT_EQ(g.toastColor()->g, game::colors::red.g);
    g.engine().advance(1000);
    EXPECT_EQ(state()["toast"], "Not enough coins");
    g.engine().advance(600);
    EXPECT_EQ(state()["toast"], nullptr);
    // Coins bought in the shop reach the screen's icon within a second.
    tapNamed("coin pack 5");
    g.engine().advance(1200);
    EXPECT_EQ(state()["popup"], nullptr);
    const int64_t coins = app().progress->getCoins();
    EXPECT_GT(coins, 49);
    EXPECT_EQ(dynamic_cast<game::CoinStackIcon&>(*one("coin icon")).getCoinAmountDisplayed(),
              std::to_string(coins));
    // The coin icon opens the shop too.
    tapNamed("coin icon");
    g.engine().advance(300);
    EXPECT_EQ(state()["popup"], "coins");
}

TEST_F(QuestionTest, TouchesOnTheHintsPopupDoNotReachTheScreen) {
    openHints(100);
    eng::Point tile = centreOf("tile 1");
    g.tap(tile.x, tile.y);
    eng::Bounds cover = one("cover")->contentBounds();
    g.touch(eng::TouchPhase::Began, cover.xMin + 30, cover.yMin + 30);
    g.touch(eng::TouchPhase::Ended, cover.xMin + 30, cover.yMin + 30);
    EXPECT_EQ(state()["scratched"], 0);
    EXPECT_EQ(state()["answer"].get<std::string>().find_first_not_of('_'), std::string::npos);
    g.key("a");
    EXPECT_EQ(state()["answer"].get<std::string>().find_first_not_of('_'), std::string::npos);
}

TEST_F(QuestionTest, RemoveLettersStaysUsedAfterLeavingAndComingBack) {
    openHints(100);
    tapNamed("Remove Letters");
    g.engine().advance(400);
    EXPECT_EQ(app().progress->getCoins(), 25);
    EXPECT_TRUE(state()["usedRemoveHint"].get<bool>());
    int removed = 0;
    for (const auto& t : stateTiles())
        removed += t["state"] == int(game::TileState::RemovedByComputer);
    EXPECT_EQ(removed, 12 - int(answer().size()));

    const std::string thing = answer();
    tapNamed("back button");
    g.engine().advance(1000);
    play(2);
    EXPECT_EQ(answer(), thing);
    EXPECT_TRUE(state()["usedRemoveHint"].get<bool>());
    tapNamed("hint button");
    g.engine().advance(300);
    EXPECT_NEAR(one("Remove Letters")->alpha, 0.5, 1e-6);
    tapNamed("Remove Letters");
    g.engine().advance(400);
    EXPECT_EQ(app().progress->getCoins(), 25);
}

TEST_F(QuestionTest, ALeftPuzzleComesBackAsItWas) {
    skipTips();
    play(2);
    scratch(20);
    const std::string word = answer();
    g.key(std::string(1, char(std::tolower(word[0]))));
    g.key(std::string(1, char(std::tolower(word[1]))));
    g.engine().advance(400);
    const eng::Json before = state();
    const auto coverBefore = coverMarks();
    const float meterBefore = dynamic_cast<game::ScratchMeter&>(*one("scratch meter")).maskX();

    tapNamed("back button");
    g.engine().advance(1000);
    EXPECT_NE(state()["scene"], "scene_question");
    g.restart();
    skipTips();
    play(2);
    const eng::Json after = state();
    for (const char* field :
         {"thing", "scratched", "answer", "tiles", "usedRemoveHint", "meterOut"})
        EXPECT_EQ(after[field], before[field]) << field;
    expectCover(coverBefore);
    EXPECT_FLOAT_EQ(dynamic_cast<game::ScratchMeter&>(*one("scratch meter")).maskX(), meterBefore);
    // The placed tiles sit in their wells.
    for (const auto& t : after["tiles"]) {
        if (t["whereUsed"].get<int>() < 1) continue;
        eng::Point tile =
            one("tile " + std::to_string(t["index"].get<int>()))->localToContent(0, 0);
        eng::Point well =
            one("well " + std::to_string(t["whereUsed"].get<int>()))->localToContent(0, 0);
        EXPECT_NEAR(tile.x, well.x, 0.5);
        EXPECT_NEAR(tile.y, well.y - 1, 0.5);
    }
}

// Well before the five-second save: the game suspended (and then killed) or its window closed.
TEST_F(QuestionTest, ThePuzzleInPlayIsSavedWhenTheGameIsSuspendedOrClosed) {
    for (auto type : {eng::InputEvent::Type::Suspend, eng::InputEvent::Type::Quit}) {
        SCOPED_TRACE(type == eng::InputEvent::Type::Suspend ? "suspended" : "closed");
        skipTips();
        play(2);
        scratch(7);
        g.key(std::string(1, char(std::tolower(answer()[0]))));
        g.engine().advance(400);
        const eng::Json before = state();
        ASSERT_EQ(before["scratched"], 7);
        const auto cover = coverMarks();
        eng::InputEvent event;
        event.type = type;
        g.engine().inject(event);
        g.engine().step();
        g.restart();
        skipTips();
        play(2);
        for (const char* field : {"thing", "scratched", "answer", "tiles"})
            EXPECT_EQ(state()[field], before[field]) << field;
        expectCover(cover);
        app().progress->clearQuestionInPlay(*g.pack(2));
        g.restart();
    }
}

TEST_F(QuestionTest, AThreeCoinSolveKeepsItsTimings) {
    skipTips();
    app().progress->setCoins(0);
    play(2);
    scratch(80);  // 75 % still covered
    const double t0 = solve();
    auto at = [&](double ms) { g.engine().advance(t0 + ms - g.engine().getTimer()); };
    auto overlay = one("success overlay");
    ASSERT_TRUE(overlay);
    auto coin = named("coin").front();
    const float coinX = coin->x;

    at(2100 - kFrame);
    EXPECT_EQ(coin->x, coinX) << "not raked before 2100 ms";
    at(2100 + 2 * kFrame);
    EXPECT_NE(coin->x, coinX) << "raking from 2100 ms";
    // Paid at the solve; the icon shows them only as they are raked in.
    auto shown = [&] {
        return dynamic_cast<game::CoinStackIcon&>(*one("coin icon")).getCoinAmountDisplayed();
    };
    at(2400 - kFrame);
    EXPECT_EQ(app().progress->getCoins(), 3);
    EXPECT_EQ(shown(), "0");
    EXPECT_FALSE(one("Continue >")->isVisible);
    at(2400 + kFrame);
    EXPECT_EQ(shown(), "3");
    EXPECT_TRUE(one("Continue >")->isVisible);
    at(4000);
    EXPECT_FALSE(one("rack")->isVisible);
    EXPECT_TRUE(one("caption")->isVisible);
    EXPECT_FALSE(app().progress->getQuestionInPlay(*g.pack(2)));
}

TEST_F(QuestionTest, ContinueShowsTheNextPuzzleAndLeavesAfterTheLastOfAPack) {
    skipTips();
    auto pack = g.pack(3);
    // All but two solved.
    for (size_t i = 2; i < pack->things.size(); ++i)
        app().progress->recordSolve(*pack, *pack->things[i], 50, 1);
    play(3);
    const std::string first = answer();
    solve();
    g.engine().advance(4000);
    press(std::dynamic_pointer_cast<game::Button>(one("Continue >")));
    g.engine().advance(500);
    EXPECT_EQ(state()["scene"], "scene_question");
    EXPECT_FALSE(state()["solved"].get<bool>());
    EXPECT_NE(answer(), first);
    solve();
    g.engine().advance(4000);
    press(std::dynamic_pointer_cast<game::Button>(one("Continue >")));
    g.engine().advance(1000);
    EXPECT_NE(state()["scene"], "scene_question");
    const auto& events = g.engine().analyticsLog().events(eng::DesktopAnalytics::kEvents);
    char expected[64];
    std::snprintf(expected, sizeof expected, "Finished level pack 03/%s", pack->name.c_str());
    EXPECT_NE(std::find(events.begin(), events.end(), expected), events.end());
}

TEST_F(QuestionTest, AFinishedPackLeavesAtOnce) {
    skipTips();
    auto pack = g.pack(4);
    for (const auto& thing : pack->things) app().progress->recordSolve(*pack, *thing, 50, 1);
    app().current.pack = pack;
    g.engine().scenes().gotoScene("scene_question");
    g.engine().advance(1500);
    EXPECT_NE(state()["scene"], "scene_question");
}

TEST_F(QuestionTest, TheFirstPuzzleEverStartsWithThreeTips) {
    play(1);
    EXPECT_EQ(state()["popup"], "tip");
    EXPECT_FALSE(state()["inPlay"].get<bool>());
    g.key("a");
    EXPECT_EQ(state()["answer"].get<std::string>().find_first_not_of('_'), std::string::npos);
    for (const char* ok : {"Tell Me More", "Tell Me More", "Ok, let's play!"}) {
        ASSERT_EQ(state()["popup"], "tip");
        EXPECT_FALSE(state()["inPlay"].get<bool>());
        auto top = app().popups->getTopPopup();
        ASSERT_TRUE(top);
        ASSERT_EQ(top->disobj_ok_btn->label()->text(), ok);
        press(top->disobj_ok_btn);
    }
    EXPECT_EQ(state()["popup"], nullptr);
    EXPECT_TRUE(state()["inPlay"].get<bool>());
    EXPECT_EQ(state()["thing"], app().current.thing->name);
    EXPECT_EQ(app().current.thing->difficulty, 1);
}

TEST_F(QuestionTest, ATipDismissedWithTheBackKeyStartsPlay) {
    play(1);
    ASSERT_EQ(state()["popup"], "tip");
    g.key("back");
    g.engine().advance(100);
    EXPECT_EQ(state()["popup"], nullptr);
    EXPECT_EQ(state()["scene"], "scene_question");
    EXPECT_TRUE(state()["inPlay"].get<bool>());
}

TEST_F(QuestionTest, LeavingDuringATipTakesTheTipAndItsDimmingAway) {
    play(1);
    ASSERT_EQ(state()["popup"], "tip");
    const size_t overlayBefore = g.engine().stage().overlay().numChildren();
    ASSERT_GT(overlayBefore, 0u);
    g.engine().scenes().gotoScene("scene_title");
    g.engine().advance(1000);
    EXPECT_EQ(app().popups->numPopupsShowing(), 0u);
    EXPECT_EQ(g.engine().stage().overlay().numChildren(), 0u);
}

TEST_F(QuestionTest, TheScreenSavesEveryFiveSecondsAndRemindsEveryTen) {
    skipTips();
    play(2);
    app().progress->clearQuestionInPlay(*g.pack(2));
    const double start = g.engine().getTimer();
    g.engine().advance(5000 - (g.engine().getTimer() - start) - 600);
    EXPECT_FALSE(app().progress->getQuestionInPlay(*g.pack(2)));
    const size_t mark = g.soundMark();
    g.engine().advance(5600);
    EXPECT_TRUE(app().progress->getQuestionInPlay(*g.pack(2)));
    auto sounds = g.soundsPlayedSince(mark);
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "sounds/InterfaceAlertSound.mp3"),
              sounds.end());
}

TEST_F(QuestionTest, TheCoinIconCatchesUpWithinASecond) {
    skipTips();
    app().progress->setCoins(10);
    play(2);
    app().progress->setCoins(60);
    g.engine().advance(1100);
    EXPECT_EQ(dynamic_cast<game::CoinStackIcon&>(*one("coin icon")).getCoinAmountDisplayed(), "60");
}

TEST_F(QuestionTest, ASavedPuzzleThatDoesNotFitIsDroppedOrStartedAfresh) {
    skipTips();
    auto pack = g.pack(2);
    std::vector<game::SavedTile> tiles;
    for (int i = 1; i <= 12; ++i) tiles.push_back({i, "Q", 0, -1});
    // A thing the pack does not hold: a new one is chosen.
    game::Thing gone;
    gone.name = "NOSUCHTHING";
    app().progress->saveQuestionInPlay(*pack, gone, tiles, nullptr, "___", false, 324, 1);
    play(2);
    EXPECT_TRUE(pack->findThingByName(answer()));
    EXPECT_EQ(state()["scratched"], 0);
    tapNamed("back button");
    g.engine().advance(1000);

    // Its own thing, but tiles that cannot spell it: the same thing, afresh.
    auto thing = pack->things[0];
    app().progress->saveQuestionInPlay(*pack, *thing, tiles, nullptr,
                                       std::string(thing->name.size(), '_'), false, 324, 1);
    play(2);
    EXPECT_EQ(answer(), thing->name);
    std::string letters;
    for (const auto& t : stateTiles()) letters += t["letter"].get<std::string>();
    for (char c : thing->name) EXPECT_NE(letters.find(c), std::string::npos);
}

TEST_F(QuestionTest, APictureThatCannotLoadLeavesAndKeepsTheSavedPuzzle) {
    skipTips();
    auto pack = g.pack(2);
    play(2);
    scratch(5);
    const std::string thing = answer();
    tapNamed("back button");
    g.engine().advance(1000);
    auto saved = pack->findThingByName(thing);
    const std::string image = saved->image;
    saved->image = "no_such_picture.jpg";
    app().current.pack = pack;
    g.engine().scenes().gotoScene("scene_question");
    g.engine().advance(300);
    EXPECT_NE(state()["scene"], "scene_question");
    auto kept = app().progress->getQuestionInPlay(*pack);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->thingName, thing);
    EXPECT_EQ(kept->splotches.size(), 319u);
    saved->image = image;
}

// Pictures for a person to look at: half the cover scratched with two tiles placed, the hints
// popup, and the success overlay. Written to GLIMMERLO_SCREENSHOT_DIR when it is set.
TEST_F(QuestionTest, Screenshots) {
    const char* dirEnv = std::getenv("GLIMMERLO_SCREENSHOT_DIR");
    const std::string dir = dirEnv ? dirEnv : g.dir.sub("shots");
    std::filesystem::create_directories(dir);
    skipTips();
    app().progress->setCoins(120);
    play(1);
    eng::Bounds box = one("cover")->contentBounds();
    // Rub the left half in strokes, as a finger would.
    for (float y = box.yMin + 4; y < box.yMax; y += 9) {
        g.touch(eng::TouchPhase::Began, box.xMin + 2, y);
        for (float x = box.xMin + 2; x < box.xMin + 110; x += 5)
            g.touch(eng::TouchPhase::Moved, x, y);
        g.touch(eng::TouchPhase::Ended, box.xMin + 110, y);
    }
    const std::string word = answer();
    g.key(std::string(1, char(std::tolower(word[0]))));
    g.key(std::string(1, char(std::tolower(word[1]))));
    g.engine().advance(600);
    std::string error;
    auto shot = [&](const std::string& name) {
        const std::string path = dir + "/" + name;
        ASSERT_TRUE(g.engine().screenshot(path, &error)) << error;
        EXPECT_GT(std::filesystem::file_size(path), 10000u) << path;
    };
    shot("question_half_scratched.png");
    tapNamed("hint button");
    g.engine().advance(400);
    shot("question_hints_popup.png");
    tapNamed("hints close");
    g.engine().advance(400);
    for (size_t i = 2; i < word.size(); ++i) g.key(std::string(1, char(std::tolower(word[i]))));
    // Solved when the last flight ends; the overlay is in, its coin shown, not yet raked.
    g.engine().advance(300 + 1100);
    shot("question_success_overlay.png");
}

}  // namespace
