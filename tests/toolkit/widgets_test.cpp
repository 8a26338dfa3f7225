/*
 * Drives toolkit widgets with simulated touches and engine time, then checks what they show, play
 * and call back. The fixture supplies the widget factory, a scene group to build in and a log of
 * audio calls. Sound checks first take a mark in that log, so that earlier sounds can't satisfy
 * them.
 */
#include "toolkit/widgets.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/stage.hpp"
#include "support/toolkit_modules.hpp"
#include "toolkit/coin_stack_icon.hpp"
#include "toolkit/colors.hpp"

namespace {

class WidgetsTest : public testing_support::ToolkitFixture {
  protected:
    // Built from engine(), so the base fixture must have its engine ready by the time it is
    // constructed.
    eng::Scope scope{engine()};
    game::Widgets& widgets() { return kit->widgets; }
    eng::Group& layer() { return engine().stage().scenes(); }
    // The mark is the log's current length, used later as a start index, so the log must not
    // shrink in between.
    size_t soundMark() const { return audio->calls().size(); }
    // Whether that file (relative to the resources) was played since the mark.
    bool played(size_t mark, const std::string& file) {
        const std::string path = std::string(GLIMMERLO_RESOURCE_DIR) + "/" + file;
        const auto& calls = audio->calls();
        // With nothing logged since the mark the range is empty and the result is false.
        return std::any_of(calls.begin() + long(mark), calls.end(), [&](const auto& call) {
            return (call.what == "play" || call.what == "event") && call.sound == path;
        });
    }
    // A touch and a frame after it.
    void touchThenFrame(eng::TouchPhase phase, float x, float y) {
        touch(phase, x, y);
        frame();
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
    // The update changes only the displayed amount; coins keeps the value given at creation.
    EXPECT_EQ(icon->coins, "25");
    // The two advances add up: the scale is sampled at 150, mid-pop with a loose tolerance, then
    // at 320, when it must be back at 1.
    engine().advance(150);
    EXPECT_NEAR(icon->xScale, 1.2, 0.02);
    engine().advance(170);
    EXPECT_NEAR(icon->xScale, 1.0, 1e-6);
    touchThenFrame(eng::TouchPhase::kBegan, 100, 100);
    touchThenFrame(eng::TouchPhase::kEnded, 100, 100);
    EXPECT_EQ(taps, 1);

    auto quiet = widgets().coinStackIcon(layer(), "price", nullptr);
    quiet->x = 200;
    quiet->y = 200;
    // Without a callback the icon leaves the touch untaken, so dispatchTouch returns false.
    EXPECT_FALSE(engine().stage().dispatchTouch({eng::TouchPhase::kBegan, 200, 200}));
}

// Down tints and clicks, up acts once with the release sound; a touch that began while the
// button was off does not act when it ends, and while off touches pass through.
TEST_F(WidgetsTest, ThePressHandlerActsOnTheReleaseOfAPressItTook) {
    auto look = widgets().image("images/hint_button_74x154.png", 40, 40);
    look->x = look->y = 100;
    layer().insert(look);
    // Captured by reference, so flipping it later changes what the handler sees.
    bool enabled = true;
    int actions = 0;
    widgets().attachPressHandler(
        look, look, [&] { return enabled; }, [&] { ++actions; });

    const size_t mark = soundMark();
    touchThenFrame(eng::TouchPhase::kBegan, 100, 100);
    EXPECT_EQ(look->fill.r, game::colors::kGray.r);
    EXPECT_EQ(engine().stage().focus(), look);
    EXPECT_TRUE(played(mark, "sounds/snd_button.mp3"));
    EXPECT_EQ(actions, 0);
    touchThenFrame(eng::TouchPhase::kEnded, 100, 100);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(look->fill.r, game::colors::kWhite.r);
    EXPECT_FALSE(engine().stage().focus());
    EXPECT_TRUE(played(mark, "sounds/snd_release.mp3"));

    enabled = false;
    EXPECT_FALSE(engine().stage().dispatchTouch({eng::TouchPhase::kBegan, 100, 100}));
    // Turned on again before the release, so the untaken press is what keeps actions at 1.
    enabled = true;
    touchThenFrame(eng::TouchPhase::kEnded, 100, 100);
    EXPECT_EQ(actions, 1);
}

TEST_F(WidgetsTest, AMissingPictureIsABlankOfItsSizeAndSaysSo) {
    // Capture must start before the image is requested, or the message would be missed.
    testing::internal::CaptureStderr();
    auto blank = widgets().image("images/no_such_picture.png", 30, 20);
    const std::string console = testing::internal::GetCapturedStderr();
    // A fatal check, since the next lines dereference the pointer.
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->width(), 30);
    EXPECT_EQ(blank->height(), 20);
    EXPECT_NE(console.find("images/no_such_picture.png"), std::string::npos) << console;
}

}  // namespace
