#include "gameplay/success_overlay.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/game_fixture.hpp"

namespace {

using testing_support::GameFixture;

class SuccessOverlayTest : public ::testing::Test {
  protected:
    GameFixture g{GameFixture::Start::ModulesOnly};
    eng::Scope scope{g.engine()};
    std::shared_ptr<game::SuccessOverlayGroup> show(int coins, float x = 160, float y = 400) {
        auto overlay = g.game().successOverlay->show(scope, g.engine().stage().scenes(), coins);
        overlay->x = x;
        overlay->y = y;
        return overlay;
    }
    bool cheered(size_t mark) {
        auto sounds = g.soundsPlayedSince(mark);
        return std::find(sounds.begin(), sounds.end(), "sounds/cheers_shortened.mp3") !=
               sounds.end();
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

TEST_F(SuccessOverlayTest, OneCoinSitsInTheMiddleAndAppearsAfter300Ms) {
    const size_t mark = g.soundMark();
    auto overlay = show(1);
    ASSERT_EQ(overlay->coinImages.size(), 1u);
    auto& coin = *overlay->coinImages[0];
    EXPECT_EQ(coin.x, 0);
    EXPECT_EQ(coin.y, -18);
    EXPECT_EQ(coin.alpha, 0);
    g.engine().advance(290);
    EXPECT_EQ(coin.alpha, 0);
    g.engine().advance(110);
    EXPECT_GT(coin.alpha, 0);
    EXPECT_LT(coin.alpha, 1);
    g.engine().advance(200);
    EXPECT_EQ(coin.alpha, 1);
    EXPECT_FALSE(cheered(mark));
}

TEST_F(SuccessOverlayTest, FiveCoinsInARowTheLastAfter1500MsWithACheerAtOnce) {
    const size_t mark = g.soundMark();
    auto overlay = show(5);
    EXPECT_TRUE(cheered(mark));
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(overlay->coinImages[size_t(i)]->x, 33.0f * (i - 2));
    auto& last = *overlay->coinImages[4];
    g.engine().advance(1480);
    EXPECT_NEAR(last.alpha, 0, 1e-6);
    EXPECT_GT(overlay->coinImages[3]->alpha, 0);
    g.engine().advance(100);
    EXPECT_GT(last.alpha, 0);
}

TEST_F(SuccessOverlayTest, RakedCoinsLandOnThePointWhereverTheOverlayIs) {
    for (auto [x, y] : {std::pair{160.0f, 400.0f}, std::pair{60.0f, 120.0f}}) {
        auto overlay = show(3, x, y);
        overlay->xScale = overlay->yScale = 0.8f;
        g.engine().advance(1200);
        overlay->rakeCoins(280, 25);
        overlay->fadeScoreText();
        // The first coin leaves at once, the third 200 ms later; each flies for 300 ms.
        g.engine().advance(250);
        EXPECT_TRUE(overlay->coinImages[0]->isVisible);
        g.engine().advance(100);
        EXPECT_FALSE(overlay->coinImages[0]->isVisible);
        EXPECT_TRUE(overlay->coinImages[2]->isVisible);
        g.engine().advance(300);
        for (const auto& coin : overlay->coinImages) {
            eng::Point at = coin->localToContent(0, 0);
            EXPECT_NEAR(at.x, 280, 0.01);
            EXPECT_NEAR(at.y, 25, 0.01);
            EXPECT_NEAR(coin->xScale, 0.5, 1e-6);
            EXPECT_FALSE(coin->isVisible);
        }
        EXPECT_FALSE(overlay->scoreText->isVisible);
        overlay->destroy();
    }
}

}  // namespace
