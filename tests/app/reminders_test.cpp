#include <gtest/gtest.h>

#include <algorithm>

#include "rewards/notification_utils.hpp"
#include "state/progress.hpp"
#include "state/settings.hpp"
#include "support/menu_fixture.hpp"
#include "toolkit/toast.hpp"

namespace {

constexpr double kDay = 86400;
constexpr double kStart = 1'800'000'000;

class RemindersTest : public MenuFixture {
  protected:
    void SetUp() override {
        wallAtStart = kStart;
        start();
    }
    void visitChooser() {
        engine().scenes().gotoScene("scene_choose_level");
        advance(600);
        engine().scenes().gotoScene("scene_title");
        advance(50);
    }
    bool logged(const std::string& event) {
        const auto& events = engine().analyticsLog().events(eng::DesktopAnalytics::kEvents);
        return std::find(events.begin(), events.end(), event) != events.end();
    }
};

TEST_F(RemindersTest, EachVisitPushesTheThreeRemindersBack) {
    visitChooser();
    engine().clock().setWallSeconds(kStart + kDay);
    visitChooser();
    int64_t second = engine().clock().wallSeconds();
    auto pending = engine().services().pendingNotifications();
    ASSERT_EQ(pending.size(), 3u);
    EXPECT_NEAR(double(pending[0].fireAt), double(second + 3 * 86400), 1);
    EXPECT_NEAR(double(pending[1].fireAt), double(second + 14 * 86400), 1);
    EXPECT_NEAR(double(pending[2].fireAt), double(second + 31 * 86400), 1);
    for (const auto& n : pending) {
        EXPECT_EQ(n.alert, "Play now & get 100 free coins!");
        EXPECT_EQ(n.badge, 1);
    }
    auto state = app->state();
    EXPECT_EQ(state["notifications"].size(), 3u);
    EXPECT_EQ(state["badge"], 0);
}

TEST_F(RemindersTest, AbsentFifteenDaysTheBadgeShowsOneAndTheVisitClearsIt) {
    visitChooser();
    app.reset();
    wallAtStart = kStart + 15 * kDay + 60;
    start();
    EXPECT_EQ(engine().services().deliveredNotifications().size(), 2u);
    EXPECT_EQ(engine().services().badge(), 1);
    // With a daily gift in the settings there is no extra gift for coming back.
    visitChooser();
    EXPECT_EQ(engine().services().badge(), 0);
    EXPECT_EQ(app->progress->getCoins(), 0);
    EXPECT_EQ(engine().services().pendingNotifications().size(), 3u);
}

TEST_F(RemindersTest, WithoutADailyGiftALaunchByAReminderPaysOncePerRun) {
    visitChooser();
    app.reset();
    wallAtStart = kStart + 4 * kDay;
    start({"--launch-notification", "Play now & get 100 free coins!"});
    app->settings->t["coins_earned_for_daily_gift"] = 0;
    engine().scenes().gotoScene("scene_choose_level");
    // Credited as the chooser shows; the toast says so half a second later.
    advance(400);
    EXPECT_EQ(app->progress->getCoins(), 100);
    EXPECT_FALSE(app->toast->current());
    advance(200);
    ASSERT_TRUE(app->toast->current());
    EXPECT_TRUE(logged("Free coins for notification 100"));
    EXPECT_TRUE(app->notificationUtils->gaveCoinsForNotificationStartup);
    engine().scenes().gotoScene("scene_title");
    visitChooser();
    EXPECT_EQ(app->progress->getCoins(), 100);
    // A plain start pays nothing: the badge of the fired reminder was cleared as the reminders
    // module loaded.
    app.reset();
    wallAtStart = kStart + 30 * kDay;
    start();
    app->settings->t["coins_earned_for_daily_gift"] = 0;
    visitChooser();
    EXPECT_EQ(app->progress->getCoins(), 100);
}

TEST_F(RemindersTest, TheAmountIsTheSettingWhenTheModuleLoads) {
    app->settings->t["coins_earned_for_daily_gift"] = 50;
    visitChooser();
    app->settings->t["coins_earned_for_daily_gift"] = 70;
    visitChooser();
    for (const auto& n : engine().services().pendingNotifications())
        EXPECT_EQ(n.alert, "Play now & get 50 free coins!");
}

TEST_F(RemindersTest, ALaunchByAReminderIsLogged) {
    start({"--launch-notification", ""});
    visitChooser();
    EXPECT_TRUE(app->notificationUtils->startedFromNotification);
    EXPECT_TRUE(logged("launchArgs"));
    start({"--launch-notification", "Play now & get 100 free coins!"});
    visitChooser();
    EXPECT_TRUE(logged("launchArgs: Play now & get 100 free coins!"));
    start();
    visitChooser();
    EXPECT_FALSE(app->notificationUtils->startedFromNotification);
}

}  // namespace
