/*
 * Checks the overlay shown after a solve: its word of praise, the row of coins, the cheer, and the
 * coins' flight to a point on screen. Each test shows an overlay through the fixture, moves time
 * on with advance() and reads the coins' position and alpha between steps. Sounds are judged from
 * the recorded audio calls, so a test that asks about the cheer has to note the call count before
 * it shows the overlay.
 */
#include "gameplay/success_overlay.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/module_fixture.hpp"
#include "support/played_sounds.hpp"
#include "support/sounds_on_engine.hpp"

namespace {

// The overlay on the sounds it plays, in the stage's scenes layer.
class SuccessOverlayTest : public testing_support::ModuleFixture {
  protected:
    // Declared before the overlay, which is built from its sounds; members are initialised in this
    // order.
    testing_support::SoundsOnEngine sounding{engine(), random, config};
    game::SuccessOverlay successOverlay{engine(), sounding.sounds};
    // The position is set only after show() has returned, so the overlay can't know it while it
    // builds its coins.
    std::shared_ptr<game::SuccessOverlayGroup> show(int coins, float x = 160, float y = 400) {
        auto overlay = successOverlay.show(scope(), engine().stage().scenes(), coins);
        overlay->x = x;
        overlay->y = y;
        return overlay;
    }
    // Looks only at sounds played since the mark, so an earlier cheer in the same run doesn't
    // count.
    bool cheered(size_t mark) {
        auto played = testing_support::soundsPlayedSince(*audio, mark);
        return std::find(played.begin(), played.end(), "sounds/cheers_shortened.mp3") !=
               played.end();
    }
};

TEST_F(SuccessOverlayTest, ThePraiseFollowsTheCoins) {
    const std::pair<int, const char*> cases[] = {
        {1, "Good!"}, {2, "Great!"}, {3, "Awesome!"}, {4, "Awesome!"}, {5, "Awesome!"}};
    for (auto [coins, word] : cases) {
        auto overlay = show(coins);
        EXPECT_EQ(overlay->scoreText->text(), word) << coins;
        EXPECT_EQ(overlay->coinImages.size(), size_t(coins));
        overlay->destroy();
    }
}

// The fade is sampled at 290, 400 and 600 ms: not begun, part way, complete.
TEST_F(SuccessOverlayTest, OneCoinSitsInTheMiddleAndAppearsAfter300Ms) {
    const size_t mark = audio->calls().size();
    auto overlay = show(1);
    ASSERT_EQ(overlay->coinImages.size(), 1u);
    auto& coin = *overlay->coinImages[0];
    EXPECT_EQ(coin.x, 0);
    EXPECT_EQ(coin.y, -18);
    EXPECT_EQ(coin.alpha, 0);
    advance(290);
    EXPECT_EQ(coin.alpha, 0);
    advance(110);
    EXPECT_GT(coin.alpha, 0);
    EXPECT_LT(coin.alpha, 1);
    advance(200);
    EXPECT_EQ(coin.alpha, 1);
    EXPECT_FALSE(cheered(mark));
}

TEST_F(SuccessOverlayTest, FiveCoinsInARowTheLastAfter1500MsWithACheerAtOnce) {
    const size_t mark = audio->calls().size();
    auto overlay = show(5);
    EXPECT_TRUE(cheered(mark));
    // The row is centred on the overlay's own x, 33 apart: -66, -33, 0, 33, 66.
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(overlay->coinImages[size_t(i)]->x, 33.0f * (i - 2));
    auto& last = *overlay->coinImages[4];
    // At 1480 ms the fourth coin already shows while the fifth is still clear; at 1580 ms the
    // fifth has begun.
    advance(1480);
    EXPECT_NEAR(last.alpha, 0, 1e-6);
    EXPECT_GT(overlay->coinImages[3]->alpha, 0);
    advance(100);
    EXPECT_GT(last.alpha, 0);
}

// The target is in screen coordinates, while the coins move in the overlay's. With the overlay at
// x 160 and scale 0.8, x 280 lies 120 to the right on screen, which is 150 in its own units. Two
// positions catch a conversion that suits only one of them.
TEST_F(SuccessOverlayTest, RakedCoinsLandOnThePointWhereverTheOverlayIs) {
    for (auto [x, y] : {std::pair{160.0f, 400.0f}, std::pair{60.0f, 120.0f}}) {
        auto overlay = show(3, x, y);
        overlay->xScale = overlay->yScale = 0.8f;
        advance(1200);
        overlay->rakeCoins(280, 25);
        overlay->fadeScoreText();
        // The first coin leaves at once, the third 200 ms later; each flies for 300 ms.
        advance(250);
        EXPECT_TRUE(overlay->coinImages[0]->isVisible);
        advance(100);
        EXPECT_FALSE(overlay->coinImages[0]->isVisible);
        EXPECT_TRUE(overlay->coinImages[2]->isVisible);
        advance(300);
        for (const auto& coin : overlay->coinImages) {
            eng::Point at = coin->localToContent(0, 0);
            EXPECT_NEAR(at.x, 280, 0.01);
            EXPECT_NEAR(at.y, 25, 0.01);
            // This is the coin's own scale, without the overlay's 0.8.
            EXPECT_NEAR(coin->xScale, 0.5, 1e-6);
            EXPECT_FALSE(coin->isVisible);
        }
        EXPECT_FALSE(overlay->scoreText->isVisible);
        overlay->destroy();
    }
}

}  // namespace
