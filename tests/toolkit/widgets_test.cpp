#include "toolkit/widgets.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/stage.hpp"
#include "support/game_fixture.hpp"
#include "toolkit/coin_stack_icon.hpp"
#include "toolkit/colors.hpp"

namespace {

using testing_support::GameFixture;

class WidgetsTest : public ::testing::Test {
  protected:
    GameFixture g{GameFixture::Start::ModulesOnly};
    eng::Scope scope{g.engine()};
    game::Widgets& widgets() { return *g.game().widgets; }
    eng::Group& layer() { return g.engine().stage().scenes(); }
    bool played(size_t mark, const std::string& file) {
        auto sounds = g.soundsPlayedSince(mark);
        return std::find(sounds.begin(), sounds.end(), file) != sounds.end();
    }
};

TEST_F(WidgetsTest, TheCoinIconPopsWhenItsAmountChangesAndActsOnATap) {
    int taps = 0;
    auto icon = widgets().coinStackIcon(layer(), "25", [&] { ++taps; });
    icon->x = 100;
    icon->y = 100;
    EXPECT_EQ(icon->getCoinAmountDisplayed(), "25");
    icon->updateCoinAmount("30", scope);
    EXPECT_EQ(icon->getCoinAmountDisplayed(), "30");
    EXPECT_EQ(icon->coins, "25");
    g.engine().advance(150);
    EXPECT_NEAR(icon->xScale, 1.2, 0.02);
    g.engine().advance(170);
    EXPECT_NEAR(icon->xScale, 1.0, 1e-6);
    g.tap(100, 100);
    EXPECT_EQ(taps, 1);

    auto quiet = widgets().coinStackIcon(layer(), "price", nullptr);
    quiet->x = 200;
    quiet->y = 200;
    EXPECT_FALSE(g.engine().stage().dispatchTouch({eng::TouchPhase::Began, 200, 200}));
}

// Down tints and clicks, up acts once with the release sound; a touch that began while the
// button was off does not act when it ends, and while off touches pass through.
TEST_F(WidgetsTest, ThePressHandlerActsOnTheReleaseOfAPressItTook) {
    auto look = widgets().image("images/hint_button_74x154.png", 40, 40);
    look->x = look->y = 100;
    layer().insert(look);
    bool enabled = true;
    int actions = 0;
    widgets().attachPressHandler(
        look, look, [&] { return enabled; }, [&] { ++actions; });

    const size_t mark = g.soundMark();
    g.touch(eng::TouchPhase::Began, 100, 100);
    EXPECT_EQ(look->fill.r, game::colors::gray.r);
    EXPECT_EQ(g.engine().stage().focus(), look);
    EXPECT_TRUE(played(mark, "sounds/snd_button.mp3"));
    EXPECT_EQ(actions, 0);
    g.touch(eng::TouchPhase::Ended, 100, 100);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(look->fill.r, game::colors::white.r);
    EXPECT_FALSE(g.engine().stage().focus());
    EXPECT_TRUE(played(mark, "sounds/snd_release.mp3"));

    enabled = false;
    EXPECT_FALSE(g.engine().stage().dispatchTouch({eng::TouchPhase::Began, 100, 100}));
    enabled = true;
    g.touch(eng::TouchPhase::Ended, 100, 100);
    EXPECT_EQ(actions, 1);
}

TEST_F(WidgetsTest, AMissingPictureIsABlankOfItsSizeAndSaysSo) {
    testing::internal::CaptureStderr();
    auto blank = widgets().image("images/no_such_picture.png", 30, 20);
    const std::string console = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->width(), 30);
    EXPECT_EQ(blank->height(), 20);
    EXPECT_NE(console.find("images/no_such_picture.png"), std::string::npos) << console;
}

}  // namespace
