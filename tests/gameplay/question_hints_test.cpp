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
    // The first three call the scene directly, as if a hint had been chosen, and so get past the
    // hint button; the others go the way a player would.
    const Case cases[] = {
        {"uncover picture", [this] { scene().hintRevealFullPic(); }},
        {"reveal a letter", [this] { scene().hintRevealCorrectLetter(); }},
        {"remove letters", [this] { scene().hintRemoveUselessLetters(); }},
        {"hint button", [this] { tapNamed("hint button"); }},
        {"backspace", [this] { key("backspace"); }},
        {"a rack letter",
         [this] {
             // Types the letter of the first tile still in the rack, whatever it is, since a
             // letter without a free tile would prove nothing.
             for (const auto& tile : stateTiles()) {
                 if (tile["state"] != int(game::TileState::kUnused)) continue;
                 const std::string letter = tile["letter"].get<std::string>();
                 key(std::string(1, char(std::tolower(letter[0]))));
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
    // More than any hint costs, so a charge that does not come is a refusal and not a lack of
    // coins.
    constexpr int64_t kCoins = 500;
    // Six cases run both ways and two only in flight: 6 * 2 + 2 = 14 runs. The pointers stay good
    // because both arrays outlive the list.
    std::vector<std::pair<const Case*, bool>> runs;
    for (const Case& c : cases)
        for (bool flying : {true, false}) runs.emplace_back(&c, flying);
    for (const Case& c : flightOnly) runs.emplace_back(&c, true);
    for (auto [c, flying] : runs) {
        SCOPED_TRACE(std::string(c->what) + (flying ? " while the last tile flies" : " solved"));
        // Set afresh for each run, as the solve adds its five coins every time.
        progress().setCoins(kCoins);
        play(2);
        const std::string word = answer();
        for (size_t i = 0; i + 1 < word.size(); ++i)
            key(std::string(1, char(std::tolower(word[i]))));
        engine().advance(400);
        key(std::string(1, char(std::tolower(word.back()))));
        // Without this wait the press comes right after the last key, with no frame between, while
        // the tile is still on its way.
        if (!flying) engine().advance(400);
        EXPECT_EQ(state()["solved"], !flying);
        c->press();
        // In a flying run this lets the tile land, so from here both kinds of run must show the
        // same solved board.
        engine().advance(400);
        const eng::Json now = state();
        EXPECT_TRUE(now["solved"].get<bool>());
        EXPECT_EQ(now["answer"], word);
        // Nothing scratched: the solve's five coins and nothing taken.
        EXPECT_EQ(progress().getCoins(), kCoins + 5);
        EXPECT_EQ(now["popup"], nullptr);
        EXPECT_EQ(now["usedRemoveHint"], false);
        EXPECT_EQ(engine().stage().overlay().numChildren(), 0u);
        EXPECT_EQ(game->shopsOpened, 0);
        EXPECT_TRUE(named("coin shop").empty());
        EXPECT_TRUE(named("hints popup").empty());
        EXPECT_TRUE(now["popups"].empty());
        // Leaves the solved screen and gives it time to go before the next run opens its own.
        engine().scenes().gotoScene("scene_title");
        engine().advance(1000);
    }
}

// The shop opens on the solved screen too; coins sold there show beside the solve's own, which the
// icon shows only as they are raked in.
TEST_F(QuestionTest, CoinsSoldOnTheSolvedScreenAreCountedOnceBesideTheSolve) {
    skipTips();
    progress().setCoins(100);
    play(2);
    solve();
    // Early on purpose: the solve's coins are already paid but not yet raked in, so the sale falls
    // between the two.
    engine().advance(300);
    tapNamed("coin icon");
    engine().advance(300);
    ASSERT_EQ(state()["popup"], "coins");
    EXPECT_EQ(game->shopsOpened, 1);
    // The game holds the shop only weakly; this pointer keeps it alive while it sells and closes.
    auto shop = game->shop.lock();
    ASSERT_TRUE(shop);
    shop->sell(progress(), 250);
    // Past the end of the raking, when the icon must have taken in both sums: 100 + 5 + 250 = 355.
    engine().advance(5000);
    EXPECT_EQ(state()["popup"], nullptr);
    const int64_t expected = 100 + 5 + 250;
    EXPECT_EQ(progress().getCoins(), expected);
    EXPECT_EQ(dynamic_cast<game::CoinStackIcon&>(*one("coin icon")).getCoinAmountDisplayed(),
              std::to_string(expected));
    // A new game on the same storage has to read the same total, so the sale was saved as well as
    // shown.
    restart();
    EXPECT_EQ(progress().getCoins(), expected);
}

// The price is 50, so 200 coins become 150. All 324 splotches go, and with nothing covered the
// solve pays the least, one coin: 151 at the end.
TEST_F(QuestionTest, UncoveringThePictureLeavesOneCoinAndIsThenUnavailable) {
    openHints(200);
    ASSERT_EQ(state()["popup"], "hints");
    tapNamed("Uncover picture");
    engine().advance(400);
    EXPECT_EQ(state()["popup"], nullptr);
    EXPECT_EQ(progress().getCoins(), 150);
    EXPECT_EQ(state()["scratched"], 324);
    EXPECT_TRUE(named("splotch").empty());

    tapNamed("hint button");
    engine().advance(300);
    ASSERT_EQ(state()["popup"], "hints");
    // A hint that cannot be bought is drawn at half strength; taps on the button and on its price
    // must both do nothing and leave the popup open.
    EXPECT_NEAR(one("Uncover picture")->alpha, 0.5, 1e-6);
    tapNamed("Uncover picture");
    tapNamed("Uncover picture price");
    engine().advance(400);
    EXPECT_EQ(state()["popup"], "hints");
    EXPECT_EQ(progress().getCoins(), 150);
    tapNamed("hints close");
    engine().advance(400);
    EXPECT_EQ(state()["popup"], nullptr);
    EXPECT_EQ(progress().getCoins(), 150);

    solve();
    engine().advance(5000);
    EXPECT_EQ(progress().getCoins(), 151);
}

// 49 is one coin short of the price of 50, the nearest miss there is.
TEST_F(QuestionTest, AHintWithoutEnoughCoinsOpensTheShopAndPaysNothing) {
    openHints(49);
    tapNamed("Reveal a Letter");
    engine().advance(400);
    EXPECT_EQ(state()["popup"], "coins") << "the hints popup gives way to the coin shop";
    EXPECT_EQ(game->shopsOpened, 1);
    EXPECT_TRUE(named("hints popup").empty());
    EXPECT_EQ(progress().getCoins(), 49);
    // No tile may have left the rack: the hint must not act before it is known that it can be
    // paid.
    for (const auto& t : stateTiles()) EXPECT_EQ(t["state"], int(game::TileState::kUnused));
    EXPECT_EQ(state()["toast"], "Not enough coins");
    ASSERT_TRUE(toastColor());
    EXPECT_FLOAT_EQ(toastColor()->r, game::colors::kRed.r);
    EXPECT_FLOAT_EQ(toastColor()->g, game::colors::kRed.g);
    // The toast is checked at about 400, 1400 and 2000 ms after the tap: still there at the
    // second, gone by the third.
    engine().advance(1000);
    EXPECT_EQ(state()["toast"], "Not enough coins");
    engine().advance(600);
    EXPECT_EQ(state()["toast"], nullptr);
    // Coins sold by the shop reach the screen's icon within a second.
    auto shop = game->shop.lock();
    ASSERT_TRUE(shop);
    shop->sell(progress(), 250);
    engine().advance(1200);
    EXPECT_EQ(state()["popup"], nullptr);
    EXPECT_EQ(progress().getCoins(), 49 + 250);
    EXPECT_EQ(dynamic_cast<game::CoinStackIcon&>(*one("coin icon")).getCoinAmountDisplayed(),
              std::to_string(49 + 250));
    // The coin icon opens the shop too.
    tapNamed("coin icon");
    engine().advance(300);
    EXPECT_EQ(state()["popup"], "coins");
    EXPECT_EQ(game->shopsOpened, 2);
}

TEST_F(QuestionTest, TouchesOnTheHintsPopupDoNotReachTheScreen) {
    openHints(100);
    eng::Point tile = centreOf("tile 1");
    tap(tile.x, tile.y);
    eng::Bounds cover = one("cover")->contentBounds();
    touch(eng::TouchPhase::kBegan, cover.xMin + 30, cover.yMin + 30);
    touch(eng::TouchPhase::kEnded, cover.xMin + 30, cover.yMin + 30);
    EXPECT_EQ(state()["scratched"], 0);
    // An underscore stands for an empty well, so finding no other character means that no letter
    // was placed.
    EXPECT_EQ(state()["answer"].get<std::string>().find_first_not_of('_'), std::string::npos);
    // The popup has to hold back typed letters too, not only touches.
    key("a");
    EXPECT_EQ(state()["answer"].get<std::string>().find_first_not_of('_'), std::string::npos);
}

TEST_F(QuestionTest, RemoveLettersStaysUsedAfterLeavingAndComingBack) {
    openHints(100);
    tapNamed("Remove Letters");
    engine().advance(400);
    // This hint costs 75, which leaves 25 of 100.
    EXPECT_EQ(progress().getCoins(), 25);
    EXPECT_TRUE(state()["usedRemoveHint"].get<bool>());
    int removed = 0;
    for (const auto& t : stateTiles())
        removed += t["state"] == int(game::TileState::kRemovedByComputer);
    // Every tile the word does not need is removed: of twelve tiles, a five-letter answer leaves
    // seven to go.
    EXPECT_EQ(removed, 12 - int(answer().size()));

    const std::string thing = answer();
    tapNamed("back button");
    engine().advance(1000);
    // The puzzle was left unsolved, so the same one comes back, with the mark that its hint is
    // spent.
    play(2);
    EXPECT_EQ(answer(), thing);
    EXPECT_TRUE(state()["usedRemoveHint"].get<bool>());
    tapNamed("hint button");
    engine().advance(300);
    EXPECT_NEAR(one("Remove Letters")->alpha, 0.5, 1e-6);
    tapNamed("Remove Letters");
    engine().advance(400);
    EXPECT_EQ(progress().getCoins(), 25);
}

}  // namespace
