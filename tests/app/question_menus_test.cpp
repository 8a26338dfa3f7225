// What the menus and rewards bring to the question screen: the coin shop, the back key over its
// popups, the rating question after a solve and the reminders.
#include <gtest/gtest.h>

#include <cctype>

#include "app.hpp"
#include "content/gamedata.hpp"
#include "menu_fixture.hpp"
#include "rewards/rating.hpp"
#include "state/progress.hpp"
#include "state/settings.hpp"
#include "toolkit/popups.hpp"

namespace {

// Drives the question screen in a game that SetUp starts offline, touching objects by name and
// reading results from the App's state, popups, alerts and progress. The tests enter a pack
// straight through the scene manager, without tapping through the title and chooser. On pack 1 a
// first-play tip opens over the puzzle, so a test presses back once before it does anything else
// there.
class QuestionMenusTest : public MenuFixture {
  protected:
    void SetUp() override { start(); }
    void openPack(int pack) {
        // Packs count from 1 here and from 0 in the data, so pack 1 is packs[0]. It is made
        // current before the scene change, so that the scene finds it on opening.
        app->current.pack = app->gamedata->packs[pack - 1];
        ASSERT_TRUE(engine().scenes().gotoScene("scene_question"));
        advance(100);
    }
    eng::Json puzzle() { return app->state(); }
    // Sends only key-downs; key() advances 20 ms itself, so the letters come 320 ms apart.
    void typeAnswer() {
        std::string answer = puzzle()["thing"].get<std::string>();
        for (char c : answer) {
            std::string name(1, char(std::tolower(static_cast<unsigned char>(c))));
            key(name.c_str(), eng::KeyEvent::Phase::kDown);
            advance(300);
        }
    }
};

TEST_F(QuestionMenusTest, BackClosesAFirstPlayTipAndThePlayBegins) {
    openPack(1);
    ASSERT_EQ(puzzle()["popup"], "tip");
    size_t tips = app->popups->numPopupsShowing();
    ASSERT_GE(tips, 1u);
    back();
    // The down and the up of one back press together close exactly one popup.
    EXPECT_EQ(app->popups->numPopupsShowing(), tips - 1);
    EXPECT_EQ(puzzle()["popup"], nullptr);
    EXPECT_TRUE(puzzle()["inPlay"].get<bool>());
    EXPECT_EQ(scene(), "scene_question");
    EXPECT_FALSE(app->alert().current());
}

TEST_F(QuestionMenusTest, BackLeavesTheHintsPopupOpen) {
    openPack(1);
    back();  // the tip
    ASSERT_TRUE(tap("hint button"));
    advance(300);
    ASSERT_EQ(puzzle()["popup"], "hints");
    back();
    EXPECT_EQ(puzzle()["popup"], "hints");
    EXPECT_EQ(scene(), "scene_question");
    EXPECT_FALSE(app->alert().current());
}

TEST_F(QuestionMenusTest, TheCoinIconOpensTheShopAndAPackIsCredited) {
    openPack(1);
    back();
    ASSERT_TRUE(tap("coin icon"));
    advance(200);
    ASSERT_EQ(puzzle()["popup"], "coins");
    EXPECT_TRUE(find("coins_popup"));
    ASSERT_TRUE(tap("coin pack 5"));
    EXPECT_EQ(app->progress->getCoins(), 350);
    advance(1100);
    EXPECT_EQ(puzzle()["popup"], nullptr);
    EXPECT_TRUE(showsText("350"));
}

TEST_F(QuestionMenusTest, ASolveGivesTheRatingCheckItsTurn) {
    app->settings->t["ask_for_rating_freq_mod"] = 1;
    int checks = app->rating->record().numberOfChecks;
    openPack(1);
    back();
    typeAnswer();
    advance(3000);
    ASSERT_TRUE(puzzle()["solved"].get<bool>());
    // Compared with the count read before the solve, so earlier checks do not matter.
    EXPECT_EQ(app->rating->record().numberOfChecks, checks + 1);
    ASSERT_TRUE(app->alert().current());
    EXPECT_EQ(app->alert().current()->title, "Are you enjoying Glimmerlo?");
}

TEST_F(QuestionMenusTest, AVisitReschedulesTheReminders) {
    openPack(2);
    auto pending = engine().services().pendingNotifications();
    ASSERT_EQ(pending.size(), 3u);
    // The third reminder is due 31 days, 2,678,400 seconds, from now; the tolerance covers the
    // time run since it was scheduled.
    EXPECT_NEAR(double(pending[2].fireAt), double(engine().clock().wallSeconds() + 31 * 86400), 2);
}

}  // namespace
