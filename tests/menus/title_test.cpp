// The title screen built from the modules it takes, with the friends' requests on a recording
// session and server, and empty stand-ins for the screens it leaves for. What the whole game adds
// (the entry sequence ending here, the log-in offer's course, the rating question's turn) is
// tested with the whole game.
#include "menus/scene_title.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/gamedata.hpp"
#include "gameplay/current_puzzle.hpp"
#include "social/fb_apprequests_popup.hpp"
#include "support/social_doubles.hpp"
#include "support/stand_in_screen.hpp"
#include "support/state_fixture.hpp"

namespace {

class TitleTest : public testing_support::StateFixture {
  protected:
    static constexpr const char* kMoreApps =
        "http://www.glimmerlo.example/vek_more_apps.jsp?av=126";

    testing_support::RecordingSession session;
    testing_support::RecordingServer server;
    std::unique_ptr<game::FbApprequestsPopup> requests;
    game::CurrentPuzzle current;
    game::TitleState titleState;
    int turnsGiven = 0;

    TitleTest() {
        session.loggedIn = false;
        requests = std::make_unique<game::FbApprequestsPopup>(
            game::FbApprequestsPopup::Parts{engine(), kit().popups, kit().buttons, kit().toast,
                                            m().utils, kit().skin, kit().screen},
            session, server.commands());
        eng::SceneManager& scenes = engine().scenes();
        scenes.registerScene("scene_title", [this] {
            testing_support::StateModules& s = m();
            return std::make_unique<game::SceneTitle>(game::TitleModules{
                engine(), s.kit.screen, s.kit.config, s.kit.skin, current, s.gamedata, titleState,
                s.progress, s.settings, s.kit.sounds, s.utils, s.pulses, s.kit.buttons,
                s.kit.popups, session, *requests, [this] { ++turnsGiven; },
                [] { return std::string(kMoreApps); }});
        });
        registerStandIns(scenes, {"scene_choose_level", "scene_question"});
        advance(300);  // a button takes no tap in its first double-tap guard of the run
        scenes.gotoScene("scene_title");
        advance(100);
    }
    ~TitleTest() override { engine().scenes().clear(); }

    game::SceneTitle* title() {
        return dynamic_cast<game::SceneTitle*>(engine().scenes().find("scene_title"));
    }
    // Through the chooser, so that the title is built afresh.
    void backToTitle() {
        if (scene() == "scene_title") engine().scenes().gotoScene("scene_choose_level");
        ASSERT_TRUE(engine().scenes().gotoScene("scene_title"));
        advance(100);
    }
};

TEST_F(TitleTest, ItsButtonsAndLabels) {
    EXPECT_EQ(scene(), "scene_title");
    EXPECT_TRUE(find("Play!"));
    EXPECT_TRUE(find("More Apps"));
    EXPECT_TRUE(find("logo"));
    EXPECT_TRUE(find("emblem"));
    EXPECT_TRUE(showsText("v126"));
    // "Play!" above "More Apps", both below the emblem.
    EXPECT_LT(find("Play!")->y, find("More Apps")->y);
    EXPECT_GT(find("Play!")->y, 240 + 70 - 40);
}

TEST_F(TitleTest, LogoGrowsThenSettles) {
    backToTitle();  // 100 ms in
    auto logo = [&] { return find("logo")->width; };
    float rest = 241.14f;
    advance(400);  // near its largest
    EXPECT_GT(logo(), rest * 1.15f);
    advance(600);
    EXPECT_NEAR(logo(), rest, 0.5f);
}

TEST_F(TitleTest, SecondPlayBeforeTheChooserDoesNothingAndReturningAllowsPlayAgain) {
    game::SceneTitle* t = title();
    ASSERT_TRUE(t);
    t->play();
    EXPECT_TRUE(t->queuedGotoScene());
    EXPECT_EQ(scene(), "scene_choose_level");
    t->play();  // the title is still alive until the chooser has appeared
    EXPECT_EQ(scene(), "scene_choose_level");
    current.pack = m().gamedata.packs[3];
    backToTitle();
    ASSERT_TRUE(title());
    EXPECT_FALSE(title()->queuedGotoScene());
    EXPECT_EQ(current.pack, nullptr);
    EXPECT_EQ(current.thing, nullptr);
    ASSERT_TRUE(tap("Play!"));
    EXPECT_EQ(scene(), "scene_choose_level");
}

TEST_F(TitleTest, WithoutMoreAppsTheColumnHoldsOnlyPlay) {
    settings().t["showMoreApps"] = false;
    engine().scenes().gotoScene("scene_choose_level");
    backToTitle();
    EXPECT_TRUE(find("Play!"));
    EXPECT_FALSE(find("More Apps"));
}

// The address itself, with the common parameters, is the whole game's.
TEST_F(TitleTest, MoreAppsOpensTheMakersPage) {
    ASSERT_TRUE(tap("More Apps"));
    EXPECT_EQ(engine().services().openedUrls(), std::vector<std::string>{kMoreApps});
    const auto& events = engine().analyticsLog().events(eng::DesktopAnalytics::kEvents);
    EXPECT_NE(std::find(events.begin(), events.end(), "More Apps Button"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "moreApps()"), events.end());
    EXPECT_EQ(state()["toast"], nullptr) << "no browser is started here, so none fails";
}

// Each showing gives the advert or the rating question one turn; which of them takes it is the
// whole game's.
TEST_F(TitleTest, EachShowingGivesOneTurn) {
    EXPECT_EQ(turnsGiven, 1);
    for (int shown = 2; shown <= 4; ++shown) {
        backToTitle();
        EXPECT_EQ(turnsGiven, shown);
    }
    advance(5000);
    EXPECT_EQ(turnsGiven, 4) << "not while it stays";
}

}  // namespace
