// The reminders in the whole game: a launch named on the command line (with or without its text),
// paid by the chooser's visit and told in its toast. The module's own rules are tested on the
// module.
#include <gtest/gtest.h>

#include <algorithm>

#include "menu_fixture.hpp"
#include "rewards/notification_utils.hpp"
#include "state/progress.hpp"
#include "state/settings.hpp"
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
