/*
 * Checks the course of a puzzle from the opening tips to the coins, the Continue button and the
 * end of a pack, along with the timers that save and remind. Time is the engine's own: solve()
 * gives the moment of the solve, and the tests move the clock to set distances from it to look at
 * the finish sequence step by step. Coins are paid at the solve and shown later, so progress and
 * the coin icon are read separately. The last test only makes pictures.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "question_fixture.hpp"

namespace {

using namespace question_testing;

TEST(QuestionScore, CoinsByTheCoverStillInPlace) {
    // Each limit belongs to the higher pay: 90 gives 5 and 89.99 gives 4. Below 60 the pay stays
    // at 1, even with nothing covered.
    const std::pair<double, int> cases[] = {{100, 5}, {90, 5},   {89.99, 4}, {80, 4},   {79.9, 3},
                                            {70, 3},  {69.9, 2}, {60, 2},    {59.9, 1}, {0, 1}};
    for (auto [percent, coins] : cases)
        EXPECT_EQ(SceneQuestion::coinsFor(percent), coins) << percent;
}

TEST_F(QuestionTest, ThirtyTwoScratchedPaysFiveAndThirtyThreeFour) {
    skipTips();
    // The two sides of the 90 % limit: 32 scratched leaves 292 of 324, or 90.1 %, and 33 leaves
    // 291, or 89.8 %.
    for (auto [scratched, coins] : {std::pair{32, 5}, std::pair{33, 4}}) {
        progress().setCoins(10);
        play(2);
        scratch(scratched);
        EXPECT_EQ(state()["scratched"], scratched);
        const double solvedAt = solve();
        // Waits until 5000 ms after the solve itself, taking off whatever time has already passed
        // since.
        engine().advance(5000 - (engine().getTimer() - solvedAt));
        EXPECT_EQ(progress().getCoins(), 10 + coins) << scratched;
        // The score is kept by pack and thing name, so it is read while the solved thing is still
        // the current one.
        auto score = progress().getScore(pack(2)->name, current().thing->name);
        ASSERT_TRUE(score);
        EXPECT_EQ(score->coins, coins);
        engine().scenes().gotoScene("scene_title");
        engine().advance(1000);
    }
}

// Leaving at any moment of the finish sequence, the raked coins are the ones already saved.
TEST_F(QuestionTest, TheBackButtonAtAnyMomentAfterTheSolveLeavesItsCoinsPaidOnce) {
    skipTips();
    progress().setCoins(10);
    // Grows with the loop and is never reset: 41 solves at five coins each bring it from 10 to
    // 215, so a coin lost or paid twice in one pass shows at once.
    int64_t expected = 10;
    for (int delay = 0; delay <= 4000; delay += 100) {
        play(2);
        const double solvedAt = solve();  // nothing scratched: five coins
        expected += 5;
        // The clock may already be past a short delay when solve() returns; time cannot go back,
        // so the wait is then zero.
        engine().advance(std::max(0.0, solvedAt + delay - engine().getTimer()));
        tapNamed("back button");
        engine().advance(1000);
        ASSERT_NE(state()["scene"], "scene_question") << delay;
        EXPECT_EQ(progress().getCoins(), expected) << delay;
        // Read from the file by a separate Saver, since the value in memory would not show whether
        // it was saved.
        EXPECT_EQ(game::Saver(engine().storage()).load("scores.txt").value()["coins"], expected)
            << delay;
        // A full restart at 0, 1000, 2000, 3000 and 4000 ms only; the file check above covers the
        // delays between.
        if (delay % 1000 == 0) {
            restart();
            EXPECT_EQ(progress().getCoins(), expected) << delay;
        }
    }
}

TEST_F(QuestionTest, AThreeCoinSolveKeepsItsTimings) {
    skipTips();
    progress().setCoins(0);
    play(2);
    // 244 of 324 are left, 75.3 %, which falls in the band from 70 to 80 that pays three.
    scratch(80);  // 75 % still covered
    const double t0 = solve();
    // Moves to a time counted from the solve, not from the last check, so small overruns do not
    // add up. The times must be asked for in rising order.
    auto at = [&](double ms) { engine().advance(t0 + ms - engine().getTimer()); };
    auto overlay = one("success overlay");
    ASSERT_TRUE(overlay);
    auto coin = named("coin").front();
    const float coinX = coin->x;

    // One frame before the limit and, below, two frames after it, because the engine moves in
    // whole frames and the coin needs one to have moved.
    at(2100 - kFrameMs);
    EXPECT_EQ(coin->x, coinX) << "not raked before 2100 ms";
    at(2100 + 2 * kFrameMs);
    EXPECT_NE(coin->x, coinX) << "raking from 2100 ms";
    // Paid at the solve; the icon shows them only as they are raked in.
    auto shown = [&] {
        return dynamic_cast<game::CoinStackIcon&>(*one("coin icon")).getCoinAmountDisplayed();
    };
    at(2400 - kFrameMs);
    // Progress has the three coins while the icon still says 0; the two agree from 2400 ms on.
    EXPECT_EQ(progress().getCoins(), 3);
    EXPECT_EQ(shown(), "0");
    EXPECT_FALSE(one("Continue >")->isVisible);
    at(2400 + kFrameMs);
    EXPECT_EQ(shown(), "3");
    EXPECT_TRUE(one("Continue >")->isVisible);
    at(4000);
    EXPECT_FALSE(one("rack")->isVisible);
    EXPECT_TRUE(one("caption")->isVisible);
    // A solved puzzle is no longer in play, so its saved board has to be gone or it would be
    // opened again.
    EXPECT_FALSE(progress().getQuestionInPlay(*pack(2)));
    EXPECT_EQ(game->afterSolves, 1) << "an advert's turn after the solve, once";
}

TEST_F(QuestionTest, ContinueShowsTheNextPuzzleAndLeavesAfterTheLastOfAPack) {
    skipTips();
    auto third = pack(3);
    // All but two solved.
    for (size_t i = 2; i < third->things.size(); ++i)
        progress().recordSolve(*third, *third->things[i], 50, 1);
    play(3);
    const std::string first = answer();
    solve();
    engine().advance(4000);
    press(std::dynamic_pointer_cast<game::Button>(one("Continue >")));
    engine().advance(500);
    EXPECT_EQ(state()["scene"], "scene_question");
    EXPECT_FALSE(state()["solved"].get<bool>());
    // The thing just solved must not be picked again while another is left.
    EXPECT_NE(answer(), first);
    solve();
    engine().advance(4000);
    press(std::dynamic_pointer_cast<game::Button>(one("Continue >")));
    engine().advance(1000);
    EXPECT_NE(state()["scene"], "scene_question");
    const auto& events = engine().analyticsLog().events(eng::DesktopAnalytics::kEvents);
    char expected[64];
    std::snprintf(expected, sizeof expected, "Finished level pack 03/%s", third->name.c_str());
    // Finishing a pack is reported once its last puzzle is solved, with the pack's number and name
    // in the event.
    EXPECT_NE(std::find(events.begin(), events.end(), expected), events.end());
}

TEST_F(QuestionTest, AFinishedPackLeavesAtOnce) {
    skipTips();
    auto fourth = pack(4);
    for (const auto& thing : fourth->things) progress().recordSolve(*fourth, *thing, 50, 1);
    // Opens the scene by hand, as there is no puzzle here to wait for or to play.
    current().pack = fourth;
    engine().scenes().gotoScene("scene_question");
    engine().advance(1500);
    EXPECT_NE(state()["scene"], "scene_question");
}

TEST_F(QuestionTest, TheFirstPuzzleEverStartsWithThreeTips) {
    // No skipTips() here: the tips are what is tested.
    play(1);
    EXPECT_EQ(state()["popup"], "tip");
    EXPECT_FALSE(state()["inPlay"].get<bool>());
    // While a tip is up the game is not in play, so a typed letter must leave the wells empty.
    key("a");
    EXPECT_EQ(state()["answer"].get<std::string>().find_first_not_of('_'), std::string::npos);
    for (const char* ok : {"Tell Me More", "Tell Me More", "Ok, let's play!"}) {
        ASSERT_EQ(state()["popup"], "tip");
        EXPECT_FALSE(state()["inPlay"].get<bool>());
        auto top = popups().getTopPopup();
        ASSERT_TRUE(top);
        // The button's words tell which tip is on top: the first two lead to another, the third
        // starts play.
        ASSERT_EQ(top->okBtn->label()->text(), ok);
        press(top->okBtn);
    }
    EXPECT_EQ(state()["popup"], nullptr);
    EXPECT_TRUE(state()["inPlay"].get<bool>());
    EXPECT_EQ(state()["thing"], current().thing->name);
    EXPECT_EQ(current().thing->difficulty, 1);
}

// The back key pops the top popup as a back key's pop; a tip popped so starts play.
TEST_F(QuestionTest, ATipPoppedByTheBackKeyStartsPlay) {
    play(1);
    ASSERT_EQ(state()["popup"], "tip");
    // One pop ends the tips altogether: no second tip follows, unlike after the tip's own button.
    popups().pop(true);
    engine().advance(100);
    EXPECT_EQ(state()["popup"], nullptr);
    EXPECT_EQ(state()["scene"], "scene_question");
    EXPECT_TRUE(state()["inPlay"].get<bool>());
}

TEST_F(QuestionTest, LeavingDuringATipTakesTheTipAndItsDimmingAway) {
    play(1);
    ASSERT_EQ(state()["popup"], "tip");
    const size_t overlayBefore = engine().stage().overlay().numChildren();
    // Makes sure that the tip did put something on the overlay; otherwise the zero at the end
    // would say nothing.
    ASSERT_GT(overlayBefore, 0u);
    engine().scenes().gotoScene("scene_title");
    engine().advance(1000);
    EXPECT_EQ(popups().numPopupsShowing(), 0u);
    EXPECT_EQ(engine().stage().overlay().numChildren(), 0u);
}

TEST_F(QuestionTest, TheScreenSavesEveryFiveSecondsAndRemindsEveryTen) {
    skipTips();
    play(2);
    // Showing the puzzle saved it already; that record has to go before the timed save can be
    // seen.
    progress().clearQuestionInPlay(*pack(2));
    const double start = engine().getTimer();
    // Stops at about 4400 ms. The 600 ms in hand allow for the screen's timers having started
    // before this clock was read.
    engine().advance(5000 - (engine().getTimer() - start) - 600);
    EXPECT_FALSE(progress().getQuestionInPlay(*pack(2)));
    const size_t mark = soundMark();
    // Reaches 10000 ms in all, past the save at five seconds and the reminder at ten.
    engine().advance(5600);
    EXPECT_TRUE(progress().getQuestionInPlay(*pack(2)));
    auto sounds = soundsPlayedSince(mark);
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "sounds/InterfaceAlertSound.mp3"),
              sounds.end());
}

TEST_F(QuestionTest, TheCoinIconCatchesUpWithinASecond) {
    skipTips();
    progress().setCoins(10);
    play(2);
    // Changes the coins behind the screen's back, as a purchase elsewhere would; nobody tells the
    // icon, which has to find out for itself.
    progress().setCoins(60);
    engine().advance(1100);
    EXPECT_EQ(dynamic_cast<game::CoinStackIcon&>(*one("coin icon")).getCoinAmountDisplayed(), "60");
}

// Pictures for a person to look at: half the cover scratched with two tiles placed, the hints
// popup, and the success overlay. Written to GLIMMERLO_SCREENSHOT_DIR when it is set.
TEST_F(QuestionTest, Screenshots) {
    const char* dirEnv = std::getenv("GLIMMERLO_SCREENSHOT_DIR");
    // Without the variable the pictures go to the test's own directory, so the test still runs and
    // checks them.
    const std::string shots = dirEnv ? dirEnv : dir.sub("shots");
    std::filesystem::create_directories(shots);
    skipTips();
    progress().setCoins(120);
    play(1);
    eng::Bounds box = one("cover")->contentBounds();
    // Rub the left half in strokes, as a finger would.
    for (float y = box.yMin + 4; y < box.yMax; y += 9) {
        touch(eng::TouchPhase::kBegan, box.xMin + 2, y);
        for (float x = box.xMin + 2; x < box.xMin + 110; x += 5)
            touch(eng::TouchPhase::kMoved, x, y);
        touch(eng::TouchPhase::kEnded, box.xMin + 110, y);
    }
    const std::string word = answer();
    key(std::string(1, char(std::tolower(word[0]))));
    key(std::string(1, char(std::tolower(word[1]))));
    engine().advance(600);
    std::string error;
    // A failed ASSERT in here leaves only this lambda, so the later pictures are still tried.
    auto shot = [&](const std::string& name) {
        const std::string path = shots + "/" + name;
        ASSERT_TRUE(engine().screenshot(path, &error)) << error;
        // A size limit as a rough check that something was drawn: an empty picture would pack into
        // far fewer bytes.
        EXPECT_GT(std::filesystem::file_size(path), 10000u) << path;
    };
    shot("question_half_scratched.png");
    tapNamed("hint button");
    engine().advance(400);
    shot("question_hints_popup.png");
    tapNamed("hints close");
    engine().advance(400);
    // Starts at the third letter, since the first two are in their wells already.
    for (size_t i = 2; i < word.size(); ++i) key(std::string(1, char(std::tolower(word[i]))));
    // Solved when the last flight ends; the overlay is in, its coin shown, not yet raked.
    engine().advance(300 + 1100);
    shot("question_success_overlay.png");
}

}  // namespace
