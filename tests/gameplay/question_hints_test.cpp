#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "question_fixture.hpp"

namespace {

using namespace question_testing;

// From the moment the last tile leaves for its well nothing may change the board or take coins:
// each way in, pressed while that tile flies or after the solve.
TEST_F(QuestionTest, NothingIsBoughtOrChangedOnceTheAnswerIsSpelled) {
    struct Case {
        const char* what;
        std::function<void()> press;
    };
    const Case cases[] = {
        {"uncover picture", [this] { scene().hintRevealFullPic(); }},
        {"reveal a letter", [this] { scene().hintRevealCorrectLetter(); }},
        {"remove letters", [this] { scene().hintRemoveUselessLetters(); }},
        {"hint button", [this] { tapNamed("hint button"); }},
        {"backspace", [this] { g.key("backspace"); }},
        {"a rack letter",
         [this] {
             for (const auto& tile : stateTiles()) {
                 if (tile["state"] != int(game::TileState::Unused)) continue;
                 const std::string letter = tile["letter"].get<std::string>();
                 g.key(std::string(1, char(std::tolower(letter[0]))));
                 return;
             }
         }},
    };
    // The shop stays shut only while the tile flies; the solved screen sells as any other.
    const Case flightOnly[] = {
        {"get more coins", [this] { scene().showCoinsPurchasePopup(); }},
        {"coin icon", [this] { tapNamed("coin icon"); }},
    };
    skipTips();
    constexpr int64_t kCoins = 500;
    std::vector<std::pair<const Case*, bool>> runs;
    for (const Case& c : cases)
        for (bool flying : {true, false}) runs.emplace_back(&c, flying);
    for (const Case& c : flightOnly) runs.emplace_back(&c, true);
    for (auto [c, flying] : runs) {
        SCOPED_TRACE(std::string(c->what) + (flying ? " while the last tile flies" : " solved"));
        app().progress->setCoins(kCoins);
        play(2);
        const std::string word = answer();
        for (size_t i = 0; i + 1 < word.size(); ++i)
            g.key(std::string(1, char(std::tolower(word[i]))));
        g.engine().advance(400);
        g.key(std::string(1, char(std::tolower(word.back()))));
        if (!flying) g.engine().advance(400);
        EXPECT_EQ(state()["solved"], !flying);
        c->press();
        g.engine().advance(400);
        const eng::Json now = state();
        EXPECT_TRUE(now["solved"].get<bool>());
        EXPECT_EQ(now["answer"], word);
        // Nothing scratched: the solve's five coins and nothing taken.
        EXPECT_EQ(app().progress->getCoins(), kCoins + 5);
        EXPECT_EQ(now["popup"], nullptr);
        EXPECT_EQ(now["usedRemoveHint"], false);
        EXPECT_EQ(g.engine().stage().overlay().numChildren(), 0u);
        EXPECT_TRUE(named("coins_popup").empty());
        EXPECT_TRUE(named("hints popup").empty());
        EXPECT_TRUE(now["popups"].empty());
        if (app().alert().current()) app().alert().press("No, tell us why");
        g.engine().scenes().gotoScene("scene_title");
        g.engine().advance(1000);
    }
}

TEST_F(QuestionTest, APackBoughtOnTheSolvedScreenIsCreditedOnceBesideTheSolve) {
    skipTips();
    app().progress->setCoins(100);
    play(2);
    solve();
    g.engine().advance(300);
    tapNamed("coin icon");
    g.engine().advance(300);
    ASSERT_EQ(state()["popup"], "coins");
    tapNamed("coin pack 5");
    g.engine().advance(5000);
    EXPECT_EQ(state()["popup"], nullptr);
    const int64_t expected = 100 + 5 + app().coinsPopup->coinPrices[4];
    EXPECT_EQ(app().progress->getCoins(), expected);
    EXPECT_EQ(dynamic_cast<game::CoinStackIcon&>(*one("coin icon")).getCoinAmountDisplayed(),
              std::to_string(expected));
    g.restart();
    EXPECT_EQ(app().progress->getCoins(), expected);
}

TEST_F(QuestionTest, UncoveringThePictureLeavesOneCoinAndIsThenUnavailable) {
    openHints(200);
    ASSERT_EQ(state()["popup"], "hints");
    tapNamed("Uncover picture");
    g.engine().advance(400);
    EXPECT_EQ(state()["popup"], nullptr);
    EXPECT_EQ(app().progress->getCoins(), 150);
    EXPECT_EQ(state()["scratched"], 324);
    EXPECT_TRUE(named("splotch").empty());

    tapNamed("hint button");
    g.engine().advance(300);
    ASSERT_EQ(state()["popup"], "hints");
    EXPECT_NEAR(one("Uncover picture")->alpha, 0.5, 1e-6);
    tapNamed("Uncover picture");
    tapNamed("Uncover picture price");
    g.engine().advance(400);
    EXPECT_EQ(state()["popup"], "hints");
    EXPECT_EQ(app().progress->getCoins(), 150);
    tapNamed("hints close");
    g.engine().advance(400);
    EXPECT_EQ(state()["popup"], nullptr);
    EXPECT_EQ(app().progress->getCoins(), 150);

    solve();
    g.engine().advance(5000);
    EXPECT_EQ(app().progress->getCoins(), 151);
}

TEST_F(QuestionTest, AHintWithoutEnoughCoinsOpensTheShopAndPaysNothing) {
    openHints(49);
    tapNamed("Reveal a Letter");
    g.engine().advance(400);
    EXPECT_EQ(state()["popup"], "coins") << "the hints popup gives way to the coin shop";
    EXPECT_EQ(app().progress->getCoins(), 49);
    for (const auto& t : stateTiles()) EXPECT_EQ(t["state"], int(game::TileState::Unused));
    EXPECT_EQ(state()["toast"], "Not enough coins");
    ASSERT_TRUE(g.toastColor());
    EXPECT_FLOAT_EQ(g.toastColor()->r, game::colors::red.r);
    EXPECT_FLOAT_EQ(g.toastColor()->g, game::colors::red.g);
    g.engine().advance(1000);
    EXPECT_EQ(state()["toast"], "Not enough coins");
    g.engine().advance(600);
    EXPECT_EQ(state()["toast"], nullptr);
    // Coins bought in the shop reach the screen's icon within a second.
    tapNamed("coin pack 5");
    g.engine().advance(1200);
    EXPECT_EQ(state()["popup"], nullptr);
    const int64_t coins = app().progress->getCoins();
    EXPECT_GT(coins, 49);
    EXPECT_EQ(dynamic_cast<game::CoinStackIcon&>(*one("coin icon")).getCoinAmountDisplayed(),
              std::to_string(coins));
    // The coin icon opens the shop too.
    tapNamed("coin icon");
    g.engine().advance(300);
    EXPECT_EQ(state()["popup"], "coins");
}

TEST_F(QuestionTest, TouchesOnTheHintsPopupDoNotReachTheScreen) {
    openHints(100);
    eng::Point tile = centreOf("tile 1");
    g.tap(tile.x, tile.y);
    eng::Bounds cover = one("cover")->contentBounds();
    g.touch(eng::TouchPhase::Began, cover.xMin + 30, cover.yMin + 30);
    g.touch(eng::TouchPhase::Ended, cover.xMin + 30, cover.yMin + 30);
    EXPECT_EQ(state()["scratched"], 0);
    EXPECT_EQ(state()["answer"].get<std::string>().find_first_not_of('_'), std::string::npos);
    g.key("a");
    EXPECT_EQ(state()["answer"].get<std::string>().find_first_not_of('_'), std::string::npos);
}

TEST_F(QuestionTest, RemoveLettersStaysUsedAfterLeavingAndComingBack) {
    openHints(100);
    tapNamed("Remove Letters");
    g.engine().advance(400);
    EXPECT_EQ(app().progress->getCoins(), 25);
    EXPECT_TRUE(state()["usedRemoveHint"].get<bool>());
    int removed = 0;
    for (const auto& t : stateTiles())
        removed += t["state"] == int(game::TileState::RemovedByComputer);
    EXPECT_EQ(removed, 12 - int(answer().size()));

    const std::string thing = answer();
    tapNamed("back button");
    g.engine().advance(1000);
    play(2);
    EXPECT_EQ(answer(), thing);
    EXPECT_TRUE(state()["usedRemoveHint"].get<bool>());
    tapNamed("hint button");
    g.engine().advance(300);
    EXPECT_NEAR(one("Remove Letters")->alpha, 0.5, 1e-6);
    tapNamed("Remove Letters");
    g.engine().advance(400);
    EXPECT_EQ(app().progress->getCoins(), 25);
}

}  // namespace
