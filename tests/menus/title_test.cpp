#include <gtest/gtest.h>

#include "content/gamedata.hpp"
#include "menus/scene_title.hpp"
#include "state/settings.hpp"
#include "support/menu_fixture.hpp"

namespace {

class TitleTest : public MenuFixture {
  protected:
    void SetUp() override { start(); }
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

TEST_F(TitleTest, StartUpEndsOnTheTitleWithItsButtonsAndLabels) {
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
    app->currentLevel = app->GAMEDATA->levels[3];
    backToTitle();
    ASSERT_TRUE(title());
    EXPECT_FALSE(title()->queuedGotoScene());
    EXPECT_EQ(app->currentLevel, nullptr);
    EXPECT_EQ(app->currentThing, nullptr);
    ASSERT_TRUE(tap("Play!"));
    EXPECT_EQ(scene(), "scene_choose_level");
}

TEST_F(TitleTest, WithoutMoreAppsTheColumnHoldsOnlyPlay) {
    app->settings->t["showMoreApps"] = false;
    engine().scenes().gotoScene("scene_choose_level");
    backToTitle();
    EXPECT_TRUE(find("Play!"));
    EXPECT_FALSE(find("More Apps"));
}

TEST_F(TitleTest, MoreAppsOpensTheMakersPageWithTheCommonParameters) {
    ASSERT_TRUE(tap("More Apps"));
    const auto& urls = engine().services().openedUrls();
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_NE(urls[0].find("vek_more_apps.jsp?"), std::string::npos) << urls[0];
    EXPECT_NE(urls[0].find("av=126"), std::string::npos) << urls[0];
    const auto& events = engine().services().events();
    EXPECT_NE(std::find(events.begin(), events.end(), "More Apps Button"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "moreApps()"), events.end());
}

TEST_F(TitleTest, EveryTwelfthShowingAsksWhetherThePlayerEnjoysTheGame) {
    // Start-up showed the title once.
    for (int shown = 2; shown <= 12; ++shown) {
        EXPECT_FALSE(app->alert().current()) << shown;
        engine().scenes().gotoScene("scene_choose_level");
        backToTitle();
    }
    ASSERT_TRUE(app->alert().current());
    EXPECT_EQ(app->alert().current()->title, "Are you enjoying Glimmerlo?");
}

TEST_F(TitleTest, AnAdvertShownTakesTheRatingQuestionsTurn) {
    int adverts = 0;
    app->hooks.possiblyShowInterstitial = [&] { return ++adverts % 2 == 0; };
    const auto checks = [&] { return app->state()["rating"]["numberOfChecks"].get<int>(); };
    const int before = checks();
    backToTitle();  // no advert: the rating check counts
    EXPECT_EQ(checks(), before + 1);
    backToTitle();  // an advert: no check
    EXPECT_EQ(checks(), before + 1);
    EXPECT_EQ(adverts, 2);
}

}  // namespace
