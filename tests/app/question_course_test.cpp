// The question screen in the whole game, with what only the App wires to it: the coin shop of the
// rewards (a pack bought from the puzzle screen, the shop a hint the player cannot afford opens)
// and the back key of start-up.
#include <gtest/gtest.h>

#include "app.hpp"
#include "rewards/coins_popup.hpp"
#include "state/progress.hpp"
#include "support/game_fixture.hpp"
#include "support/question_driver.hpp"
#include "toolkit/coin_stack_icon.hpp"

namespace {

class ComposedQuestionTest : public ::testing::Test, public testing_support::QuestionDriver {
  protected:
    testing_support::GameFixture g;
    game::App& app() { return g.game(); }

    eng::Engine& engine() override { return g.engine(); }
    game::Progress& progress() override { return *app().progress; }
    game::CurrentPuzzle& current() override { return app().current; }
    game::Popups& popups() override { return *app().popups; }
    const game::Toast& toast() override { return *app().toast; }
    const eng::RecordingAudio& recordedAudio() override { return *g.audio; }
    std::shared_ptr<game::Pack> pack(int index) override { return g.pack(index); }
    eng::Json state() override { return app().state(); }
    void restart() override { g.restart(); }
};

TEST_F(ComposedQuestionTest, APackBoughtOnTheSolvedScreenIsCreditedOnceBesideTheSolve) {
    skipTips();
    progress().setCoins(100);
    play(2);
    solve();
    engine().advance(300);
    tapNamed("coin icon");
    engine().advance(300);
    ASSERT_EQ(state()["popup"], "coins");
    tapNamed("coin pack 5");
    engine().advance(5000);
    EXPECT_EQ(state()["popup"], nullptr);
    const int64_t expected = 100 + 5 + app().coinsPopup->coinPrices[4];
    EXPECT_EQ(progress().getCoins(), expected);
    EXPECT_EQ(dynamic_cast<game::CoinStackIcon&>(*one("coin icon")).getCoinAmountDisplayed(),
              std::to_string(expected));
    restart();
    EXPECT_EQ(progress().getCoins(), expected);
}

// What the screen does when a hint cannot be paid for (nothing taken, the red toast) is the
// gameplay suite's; here, the coin shop it opens is the game's, and a pack bought there reaches the
// icon.
TEST_F(ComposedQuestionTest, AHintWithoutEnoughCoinsOpensTheShopWhosePacksReachTheIcon) {
    openHints(49);
    tapNamed("Reveal a Letter");
    engine().advance(400);
    EXPECT_EQ(state()["popup"], "coins") << "the hints popup gives way to the coin shop";
    EXPECT_TRUE(one("coins_popup"));
    EXPECT_EQ(progress().getCoins(), 49);
    engine().advance(1600);
    // Coins bought in the shop reach the screen's icon within a second.
    tapNamed("coin pack 5");
    engine().advance(1200);
    EXPECT_EQ(state()["popup"], nullptr);
    const int64_t coins = progress().getCoins();
    EXPECT_EQ(coins, 49 + app().coinsPopup->coinPrices[4]);
    EXPECT_EQ(dynamic_cast<game::CoinStackIcon&>(*one("coin icon")).getCoinAmountDisplayed(),
              std::to_string(coins));
    // The coin icon opens the shop too.
    tapNamed("coin icon");
    engine().advance(300);
    EXPECT_EQ(state()["popup"], "coins");
    EXPECT_TRUE(one("coins_popup"));
}

TEST_F(ComposedQuestionTest, ATipDismissedWithTheBackKeyStartsPlay) {
    play(1);
    ASSERT_EQ(state()["popup"], "tip");
    key("back");
    engine().advance(100);
    EXPECT_EQ(state()["popup"], nullptr);
    EXPECT_EQ(state()["scene"], "scene_question");
    EXPECT_TRUE(state()["inPlay"].get<bool>());
}

}  // namespace
