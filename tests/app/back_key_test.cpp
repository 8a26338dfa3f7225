/*
 * Sends the phone's back key to the running app and checks which layer takes it: the top popup,
 * the friends' requests, an open native alert or, with none of these on the title, the exit
 * dialog. Each test starts the app through the fixture, presses the key, and reads the result from
 * the alert, the popup count, the scene or the analytics log. The order of the presses matters,
 * because one press takes away one layer and the next press meets what is left beneath.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ads/ads.hpp"
#include "menu_fixture.hpp"
#include "social/fb_apprequests_popup.hpp"
#include "startup/android_back_button.hpp"
#include "support/social_doubles.hpp"
#include "toolkit/popups.hpp"
#include "toolkit/toast.hpp"
#include "toolkit/utils.hpp"

namespace {

class BackKeyTest : public MenuFixture {
  protected:
    void SetUp() override { start(); }
    // Tells that the exact event text is somewhere in the log, not how often; a test that cares
    // about repeats has to count for itself.
    bool logged(const std::string& event) {
        const auto& events = engine().analyticsLog().events(eng::DesktopAnalytics::kEvents);
        return std::find(events.begin(), events.end(), event) != events.end();
    }
};

TEST_F(BackKeyTest, OnTheTitleItAsksWhetherToLeave) {
    back();
    auto shown = app->alert().current();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->title, "Exit Game");
    EXPECT_EQ(shown->message, "Are you sure?");
    EXPECT_EQ(shown->buttons, (std::vector<std::string>{"No", "Yes"}));
    ASSERT_TRUE(app->alert().press("No"));
    advance(50);
    EXPECT_TRUE(logged("Exit dialog - user did not exit"));
    EXPECT_EQ(scene(), "scene_title");
    EXPECT_FALSE(engine().quitting());

    // The No above left the title as it was, so the same key must bring the dialog a second time.
    back();
    ASSERT_TRUE(app->alert().press("Yes"));
    advance(20);
    EXPECT_TRUE(logged("Exit dialog - user exited"));
    EXPECT_TRUE(engine().quitting());
}

// The key's listener goes with the module: a module made and dropped leaves no second listener
// behind, and without the module the key does nothing.
TEST_F(BackKeyTest, TheListenerGoesWithTheModule) {
    { game::AndroidBackButton second(engine(), app->alert(), *app->popups, *app->ads); }
    back();
    ASSERT_TRUE(app->alert().current());
    ASSERT_TRUE(app->alert().press("No"));
    advance(50);
    const auto& events = engine().analyticsLog().events(eng::DesktopAnalytics::kEvents);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Exit dialog - user did not exit"), 1);
    app->androidBackButton.reset();
    back();
    EXPECT_FALSE(app->alert().current());
}

// Both halves run on the title, where a full back press would bring the exit dialog: a key up
// alone is no press, and escape does not stand in for back.
TEST_F(BackKeyTest, AKeyUpWithoutAKeyDownIsLeftAlone) {
    key("back", eng::KeyEvent::Phase::kUp);
    EXPECT_FALSE(app->alert().current());
    key("escape", eng::KeyEvent::Phase::kDown);
    key("escape", eng::KeyEvent::Phase::kUp);
    EXPECT_FALSE(app->alert().current());
}

TEST_F(BackKeyTest, ClosesTheTopPopupFirstWithoutItsOkStep) {
    engine().scenes().gotoScene("scene_choose_level");
    advance(100);
    int ok = 0;
    game::PopupOptions lower, upper;
    lower.text = "lower";
    upper.text = "upper";
    // Only the upper popup counts its OK step, as it is the one the first press closes; a count
    // still at 0 shows that the key does not act as OK.
    upper.okCallBackFn = [&] { ++ok; };
    app->popups->newPopup(lower);
    app->popups->newPopup(upper);
    EXPECT_EQ(app->state()["popups"].size(), 2u);
    back();
    EXPECT_EQ(app->popups->numPopupsShowing(), 1u);
    EXPECT_EQ(ok, 0);
    EXPECT_TRUE(showsText("lower"));
    EXPECT_FALSE(showsText("upper"));
    back();
    EXPECT_EQ(app->popups->numPopupsShowing(), 0u);
    back();  // nothing left: the chooser stays, no dialog
    EXPECT_EQ(scene(), "scene_choose_level");
    EXPECT_FALSE(app->alert().current());
}

TEST_F(BackKeyTest, OnTheTitleAPopupGoesBeforeTheDialog) {
    game::PopupOptions tip;
    tip.text = "tip";
    app->popups->newPopup(tip);
    back();
    EXPECT_EQ(app->popups->numPopupsShowing(), 0u);
    EXPECT_FALSE(app->alert().current());
    back();
    EXPECT_TRUE(app->alert().current());
    // The key closes a native alert without an answer, as a phone does.
    back();
    EXPECT_FALSE(app->alert().current());
    EXPECT_FALSE(engine().quitting());
}

TEST_F(BackKeyTest, OnTheTitleTheFriendsRequestsGoBeforeTheDialog) {
    // Both doubles are declared before the popup that is handed them, so they are destroyed after
    // it.
    testing_support::RecordingSession session;
    testing_support::RecordingServer server;
    game::FbApprequestsPopup requests(
        game::FbApprequestsPopup::Parts{engine(), *app->popups, *app->buttons, *app->toast,
                                        *app->utils, app->skin, app->screen},
        session, server.commands());
    ASSERT_TRUE(requests.getAppRequests());
    server.answer(R"({"status":0,"apprequests":[{"id":"req1","data":"send.coins",)"
                  R"("from":{"id":"101","name":"Friend 1"}}]})");
    advance(20);
    ASSERT_TRUE(requests.isOpen());
    back();
    EXPECT_FALSE(requests.isOpen());
    EXPECT_EQ(scene(), "scene_title");
    EXPECT_FALSE(app->alert().current()) << "the key went to the popup, not to the exit question";
}

}  // namespace
