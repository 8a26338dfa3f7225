// The reminders module on the settings and progress beneath it. A visit is what the chooser and
// the question screen call as they show; the launch by a reminder is handed over as the command
// line gives it.
#include "rewards/notification_utils.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "support/state_fixture.hpp"

namespace {

constexpr double kDay = 86400;
constexpr double kStart = 1'800'000'000;

class RemindersTest : public testing_support::StateFixture {
  protected:
    std::unique_ptr<game::NotificationUtils> made;

    RemindersTest() { reload(kStart); }
    // A run started at that wall time, launched by a reminder with that text when one is given.
    void reload(double wall, std::optional<std::string> launchedBy = std::nullopt) {
        wallAtStart = wall;
        restart();
        made = std::make_unique<game::NotificationUtils>(engine(), settings(), m().progress,
                                                         std::move(launchedBy));
    }
    void dropModules() override { made.reset(); }

    game::NotificationUtils& reminders() { return *made; }
    bool visit() { return made->claimReturnGift(); }
    bool logged(const std::string& event) {
        const auto& events = engine().analyticsLog().events(eng::DesktopAnalytics::kEvents);
        return std::find(events.begin(), events.end(), event) != events.end();
    }
};

TEST_F(RemindersTest, EachVisitPushesTheThreeRemindersBack) {
    visit();
    engine().clock().setWallSeconds(kStart + kDay);
    visit();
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
    eng::Json state;
    game::describeNotifications(engine().services(), state);
    EXPECT_EQ(state["notifications"].size(), 3u);
    EXPECT_EQ(state["badge"], 0);
}

TEST_F(RemindersTest, AbsentFifteenDaysTheBadgeShowsOneAndTheVisitClearsIt) {
    visit();
    reload(kStart + 15 * kDay + 60);
    EXPECT_EQ(engine().services().deliveredNotifications().size(), 2u);
    EXPECT_EQ(engine().services().badge(), 1);
    // With a daily gift in the settings there is no extra gift for coming back.
    EXPECT_FALSE(visit());
    EXPECT_EQ(engine().services().badge(), 0);
    EXPECT_EQ(m().progress.getCoins(), 0);
    EXPECT_EQ(engine().services().pendingNotifications().size(), 3u);
}

TEST_F(RemindersTest, WithoutADailyGiftALaunchByAReminderPaysOncePerRun) {
    visit();
    reload(kStart + 4 * kDay, "Play now & get 100 free coins!");
    settings().t["coins_earned_for_daily_gift"] = 0;
    EXPECT_TRUE(visit());
    EXPECT_EQ(m().progress.getCoins(), 100);
    EXPECT_TRUE(reminders().gaveCoinsForNotificationStartup);
    EXPECT_FALSE(visit());
    EXPECT_EQ(m().progress.getCoins(), 100);
    // A plain start pays nothing: the badge of the fired reminder was cleared at the last visit.
    reload(kStart + 30 * kDay);
    settings().t["coins_earned_for_daily_gift"] = 0;
    EXPECT_FALSE(visit());
    EXPECT_EQ(m().progress.getCoins(), 100);
}

TEST_F(RemindersTest, AtTheCoinLimitTheGiftWaitsForALaterVisit) {
    reload(kStart, "Play now & get 100 free coins!");
    settings().t["coins_earned_for_daily_gift"] = 0;
    m().progress.setCoins(game::Progress::kCoinLimit - 50);
    EXPECT_FALSE(visit());
    EXPECT_FALSE(reminders().gaveCoinsForNotificationStartup);
    m().progress.setCoins(0);
    EXPECT_TRUE(visit());
    EXPECT_EQ(m().progress.getCoins(), 100);
}

TEST_F(RemindersTest, TheAmountIsTheSettingAtTheFirstVisit) {
    settings().t["coins_earned_for_daily_gift"] = 50;
    visit();
    settings().t["coins_earned_for_daily_gift"] = 70;
    visit();
    for (const auto& n : engine().services().pendingNotifications())
        EXPECT_EQ(n.alert, "Play now & get 50 free coins!");
}

TEST_F(RemindersTest, ALaunchByAReminderIsLogged) {
    reload(kStart, "");
    visit();
    EXPECT_TRUE(reminders().startedFromNotification);
    EXPECT_TRUE(logged("launchArgs"));
    reload(kStart, "Play now & get 100 free coins!");
    visit();
    EXPECT_TRUE(logged("launchArgs: Play now & get 100 free coins!"));
    reload(kStart);
    visit();
    EXPECT_FALSE(reminders().startedFromNotification);
    EXPECT_FALSE(logged("launchArgs"));
}

}  // namespace
