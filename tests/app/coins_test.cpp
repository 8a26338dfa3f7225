/*
 * Plays the coin shop and its free coins popup on the level chooser with taps and clock advances,
 * and checks what each way to get coins pays into the progress, what the player is told and when.
 * The chooser gives access to the shop and the shop to the free coins popup, so the shop has to be
 * open before the popup can be reached. Pack amounts are read from the settings once, when the
 * shop module loads, so a test that changes them needs a fresh module or a new start of the app.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "menu_fixture.hpp"
#include "menus/scene_choose_pack.hpp"
#include "rewards/coins_popup.hpp"
#include "rewards/coins_popup_free.hpp"
#include "social/fb_utils.hpp"
#include "state/progress.hpp"
#include "state/saver.hpp"
#include "state/settings.hpp"
#include "toolkit/buttons.hpp"

namespace {

class CoinsTest : public MenuFixture {
  protected:
    // The shop module loads with the chooser, so when a test body begins the pack amounts are
    // already fixed.
    void SetUp() override {
        start();
        ASSERT_TRUE(engine().scenes().gotoScene("scene_choose_level"));
        advance(1100);
    }
    // Null when the scene is not there or is of another type; the tests use the result unchecked,
    // so call it only while the chooser exists.
    game::SceneChoosePack* chooser() {
        return dynamic_cast<game::SceneChoosePack*>(engine().scenes().find("scene_choose_level"));
    }
    // Expects the shop to be closed. It returns void because the ASSERT macros leave the function
    // with a plain return.
    void openShop() {
        ASSERT_TRUE(tap("coins"));
        advance(200);
        ASSERT_TRUE(chooser()->coinShop());
    }
    // A missing popup or row comes back as a text in brackets, so a comparison fails with a
    // readable reason instead of following a null pointer.
    std::string dailyGiftText() {
        auto shop = chooser()->coinShop();
        auto free = shop ? shop->freeCoins() : nullptr;
        if (!free) return "(no popup)";
        for (const auto& row : free->rows())
            if (row.id == "daily gift") return row.button->label()->text();
        return "(no row)";
    }
};

TEST_F(CoinsTest, EachPackCreditsItsAmountWithTheToast) {
    // The label groups the thousands while the toast and the header write the plain number: pack 1
    // is offered as "Get 10,000 coins" and confirmed as "You received 10000 coins".
    struct Case {
        int pack;
        int64_t coins;
        const char* label;
    } cases[] = {{1, 10000, "Get 10,000 coins"},
                 {2, 4500, "Get 4,500 coins"},
                 {3, 2000, "Get 2,000 coins"},
                 {4, 750, "Get 750 coins"},
                 {5, 350, "Get 350 coins"}};
    // Runs on through the cases, since nothing resets the coins between purchases: 10000, 14500,
    // 16500, 17250 and at last 17600.
    int64_t balance = 0;
    for (const Case& c : cases) {
        openShop();
        EXPECT_TRUE(showsText(c.label)) << c.label;
        ASSERT_TRUE(tap("coin pack " + std::to_string(c.pack)));
        balance += c.coins;
        // Read before any time passes: the coins are credited within the tap, while the shop's
        // closing and the header are given time below.
        EXPECT_EQ(app->progress->getCoins(), balance);
        EXPECT_TRUE(showsText("You received " + std::to_string(c.coins) + " coins"));
        advance(200);
        EXPECT_FALSE(chooser()->coinShop());
        EXPECT_FALSE(find("coins_popup"));
        advance(1000);
        EXPECT_TRUE(showsText(std::to_string(balance))) << "the header follows";
    }
}

TEST_F(CoinsTest, APackPastTheCoinLimitIsNotBoughtAndTheShopStaysOpen) {
    // Pack 5 holds 350 coins. From 349 below the limit it would end one coin past it, so nothing
    // is credited, not even a part; from 350 below it lands exactly on the limit, which is
    // allowed.
    app->progress->setCoins(game::Progress::kCoinLimit - 349);
    openShop();
    ASSERT_TRUE(tap("coin pack 5"));
    advance(200);
    EXPECT_EQ(app->progress->getCoins(), game::Progress::kCoinLimit - 349);
    EXPECT_TRUE(showsText("Coin limit reached"));
    EXPECT_TRUE(chooser()->coinShop());
    app->progress->setCoins(game::Progress::kCoinLimit - 350);
    ASSERT_TRUE(tap("coin pack 5"));
    EXPECT_EQ(app->progress->getCoins(), game::Progress::kCoinLimit);
    advance(200);
    EXPECT_FALSE(chooser()->coinShop());
}

TEST_F(CoinsTest, TheCoinIconTogglesTheShopAndTheShopCatchesTouches) {
    openShop();
    EXPECT_TRUE(showsText("Get More Coins!"));
    // A tap beside the panel is swallowed by the shop's layer: nothing beneath opens.
    touch(eng::TouchPhase::kBegan, 160, 465, 160, 465);
    advance(100);
    touch(eng::TouchPhase::kEnded, 160, 465, 160, 465);
    advance(200);
    EXPECT_EQ(scene(), "scene_choose_level");
    EXPECT_TRUE(chooser()->coinShop());
    chooser()->toggleCoinShop();
    advance(200);
    EXPECT_FALSE(chooser()->coinShop());
    EXPECT_FALSE(find("coins_popup"));
}

TEST_F(CoinsTest, FreeCoinsHidesTheShopAndClosingBringsItBack) {
    openShop();
    ASSERT_TRUE(tap("Free Coins"));
    advance(200);
    EXPECT_FALSE(find("coins_popup"));
    ASSERT_TRUE(find("coins_popup_free"));
    EXPECT_TRUE(showsText("Free Coins"));
    // With the default settings only the daily gift row is there.
    EXPECT_TRUE(find("daily gift row"));
    EXPECT_FALSE(find("rating row"));
    EXPECT_FALSE(find("fan page row"));
    ASSERT_TRUE(tap("close button"));
    advance(200);
    EXPECT_FALSE(find("coins_popup_free"));
    EXPECT_TRUE(find("coins_popup"));
    EXPECT_TRUE(showsText("Get More Coins!"));
}

TEST_F(CoinsTest, BothPopupsOpenWithTheirSoundAtVolumeThree) {
    // The volume set on the channel of each start of the popup sound since the mark.
    auto popupVolumes = [this](size_t mark) {
        // One entry for each start of the sound, so comparing with a list of one value also proves
        // that it started just once.
        std::vector<double> volumes;
        const auto& calls = audio->calls();
        // Begins one past the mark because each step looks back at the call before it, and that
        // call must be newer than the mark too.
        for (size_t i = mark + 1; i < calls.size(); ++i) {
            const auto& c = calls[i];
            if (c.what != "play" || c.sound.find("MessagePromptDing") == std::string::npos)
                continue;
            // The volume counts only if it was set on the same channel by the call directly before
            // the start; otherwise -1 is recorded, which matches no expected volume.
            const auto& before = calls[i - 1];
            volumes.push_back(before.what == "volume" && before.channel == c.channel ? before.volume
                                                                                     : -1);
        }
        return volumes;
    };
    size_t mark = audio->calls().size();
    openShop();
    EXPECT_EQ(popupVolumes(mark), std::vector<double>{3}) << "the coin shop";
    // A new mark keeps the shop's own sound out of the second list.
    mark = audio->calls().size();
    ASSERT_TRUE(tap("Free Coins"));
    advance(200);
    ASSERT_TRUE(find("coins_popup_free"));
    EXPECT_EQ(popupVolumes(mark), std::vector<double>{3}) << "the free coins popup";
}

TEST_F(CoinsTest, TheDailyGiftIsPaidOnceADayAndCountsDown) {
    openShop();
    ASSERT_TRUE(tap("Free Coins"));
    advance(200);
    EXPECT_EQ(dailyGiftText(), "Free Daily Coins");
    ASSERT_TRUE(tap("daily gift button"));
    EXPECT_EQ(app->progress->getCoins(), 100);
    // Works back to the moment the gift was taken: the next one is due 86400 s after it, so now
    // plus the seconds left, less 86400. With 86390 s left, it was taken 10 s ago.
    int64_t takenAt =
        engine().clock().wallSeconds() + app->progress->secondsUntilNextDailyCoins() - 86400;
    advance(200);
    EXPECT_FALSE(find("coins_popup_free"));
    EXPECT_TRUE(find("coins_popup")) << "taking the gift brings the shop back";

    ASSERT_TRUE(tap("Free Coins"));
    advance(200);
    // Until the first tick the button keeps its name, dimmed; the second touch does nothing.
    EXPECT_EQ(dailyGiftText(), "Free Daily Coins");
    EXPECT_FLOAT_EQ(find("daily gift row")->alpha, 0.25f);
    ASSERT_TRUE(tap("daily gift button"));
    EXPECT_EQ(app->progress->getCoins(), 100);
    EXPECT_GT(app->progress->secondsUntilNextDailyCoins(), 86000);

    // Leading units that are zero are dropped, but a zero between others stays: 3620 s is "1h 0m
    // 20s left" and 59 s is "59s left". The first case leaves 82795 s, which is 22 h, 59 min and
    // 55 s.
    struct Case {
        int64_t left;
        const char* text;
    } cases[] = {{86400 - 3605, "22h 59m 55s left"},
                 {3620, "1h 0m 20s left"},
                 {75, "1m 15s left"},
                 {59, "59s left"}};
    for (const Case& c : cases) {
        // Moves the wall clock to where c.left seconds remain; for 75 that is 86325 s after the
        // gift was taken. The countdown is then updated by hand, without waiting for its timer.
        engine().clock().setWallSeconds(double(takenAt + 86400 - c.left));
        chooser()->coinShop()->freeCoins()->updateCountdown();
        EXPECT_EQ(dailyGiftText(), c.text);
    }
    // The popup's own second timer turns it back when the time is up.
    advance(60500);
    // The last case left 59 s, so the 60.5 s just passed go beyond the end with time for another
    // tick.
    EXPECT_EQ(dailyGiftText(), "Free Daily Coins");
    EXPECT_FLOAT_EQ(find("daily gift row")->alpha, 1);
    ASSERT_TRUE(tap("daily gift button"));
    EXPECT_EQ(app->progress->getCoins(), 200);
}

TEST_F(CoinsTest, RatingAndFanPageRowsPayAtOnceAndSayItTwoSecondsAfterThePageOpens) {
    struct Case {
        const char* setting;
        eng::Json value;
        const char* row;
        const char* page;
        int64_t coins;
        bool keptDimmed;  // once earned; otherwise the row is gone
    } cases[] = {{"coins_earned_for_rating", 40, "rating", "vek_rate_this.jsp", 40, false},
                 {"allow_coin_earning_via_fb", true, "fan page", "vek_fb_fan_page.jsp", 100, true}};
    int64_t balance = 0;
    for (const Case& c : cases) {
        // Set before the free coins popup is opened, because the row is there only when its
        // setting allows it.
        app->settings->t[c.setting] = c.value;
        openShop();
        ASSERT_TRUE(tap("Free Coins"));
        advance(200);
        ASSERT_TRUE(find(std::string(c.row) + " row")) << c.row;
        ASSERT_TRUE(tap(std::string(c.row) + " button"));
        EXPECT_NE(engine().services().openedUrls().back().find(c.page), std::string::npos);
        balance += c.coins;
        const std::string told = "You received " + std::to_string(c.coins) + " coins";
        EXPECT_EQ(app->progress->getCoins(), balance) << c.row;
        // Loaded from storage by a separate Saver with no time passed since the tap, so the reward
        // is already saved when the page opens and does not depend on the player coming back from
        // it.
        EXPECT_EQ(game::Saver(engine().storage()).load("scores.txt").value()["coins"], balance);
        // The two waits close in on the delay: nothing is said at 1700 ms, and the toast is there
        // at 2000 ms.
        advance(1700);
        EXPECT_FALSE(showsText(told)) << c.row;
        advance(300);
        EXPECT_TRUE(showsText(told)) << c.row;
        // Earned: the rating row is gone, the fan page row dimmed and inert.
        ASSERT_TRUE(tap("Free Coins"));
        advance(200);
        auto row = find(std::string(c.row) + " row");
        EXPECT_EQ(bool(row), c.keptDimmed) << c.row;
        if (row) {
            EXPECT_FLOAT_EQ(row->alpha, 0.25f);
            ASSERT_TRUE(tap(std::string(c.row) + " button"));
            // Longer than the two-second delay, so a payment that came late would be noticed as
            // well.
            advance(2500);
            EXPECT_EQ(app->progress->getCoins(), balance);
        }
        // The free coins popup goes first, which brings the shop back; then the shop is closed, as
        // openShop() in the next case expects.
        if (auto free = chooser()->coinShop()->freeCoins()) free->close();
        advance(200);
        chooser()->toggleCoinShop();
        advance(200);
    }
    EXPECT_TRUE(app->progress->alreadyEarned(game::OneTimeReward::kRating));
    EXPECT_TRUE(app->progress->alreadyEarned(game::OneTimeReward::kFbLike));
}

TEST_F(CoinsTest, FacebookRowsPayTheLogInRewardOnceAndAskFriends) {
    app->settings->t["allow_coin_earning_via_fb"] = true;
    app->settings->t["coins_from_friends"] = 70;
    auto openFree = [&] {
        openShop();
        ASSERT_TRUE(tap("Free Coins"));
        advance(200);
    };
    openFree();
    ASSERT_TRUE(find("ask friends row"));
    EXPECT_FLOAT_EQ(find("ask friends row")->alpha, 0.25f) << "not logged in";
    EXPECT_TRUE(showsText("50 +"));
    ASSERT_TRUE(tap("ask friends button"));  // still asks: the dialog opens after the log-in
    const eng::Json& fb = app->fbUtils->data();
    EXPECT_EQ(fb["fbCurrentCommand"], 4);
    EXPECT_EQ(fb["fbCurrentDialogMethod"], "apprequests");
    EXPECT_EQ(fb["fbCurrentParams"]["message"],
              "Can you please send me 70 free coins? I'll be sure to return the favor!");
    EXPECT_EQ(fb["fbCurrentParams"]["title"], "Request 70 free coins");
    EXPECT_EQ(fb["fbCurrentParams"]["data"], "request.coins.70");
    EXPECT_TRUE(chooser()->coinShop()->freeCoins()) << "asking keeps the popup open";

    ASSERT_TRUE(tap("fb login button"));
    // The first log-in was asked for by the ask friends button, the second by this tap.
    EXPECT_EQ(facebook->callsOf("login").size(), 2u);
    eng::FacebookEvent cancelled;  // a cancelled log-in leaves the reward
    facebook->queue(cancelled);
    advance(200);
    EXPECT_EQ(app->progress->getCoins(), 0);
    EXPECT_FALSE(app->progress->alreadyEarned(game::OneTimeReward::kFbLogin));
    chooser()->toggleCoinShop();
    advance(200);
    openFree();
    ASSERT_TRUE(tap("fb login button"));
    facebook->queueLogin("token-1");
    advance(100);
    EXPECT_EQ(app->progress->getCoins(), 0) << "paid once the profile names the player";
    facebook->queueRequest(false, R"({"id":"4242","first_name":"Ann"})");
    advance(100);
    EXPECT_EQ(app->progress->getCoins(), 150);
    facebook->queueLogin("token-1");  // a later log-in of the run pays nothing more
    advance(100);
    EXPECT_EQ(app->progress->getCoins(), 150);
    const auto& events = engine().analyticsLog().events(eng::DesktopAnalytics::kEvents);
    // Two taps on the log-in button, one cancelled and one completed, give two click events but a
    // single reward event.
    EXPECT_EQ(std::count(events.begin(), events.end(), "Earned coins for FB Login"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Clicked FB Login for Coins"), 2);
}

TEST_F(CoinsTest, PacksAreReadFromTheSettingsWhenFirstLoaded) {
    // Loaded with the chooser: a later change does not reach the shop.
    app->settings->t["iap_coin_pack_1_coins"] = 999;
    // Loading again changes nothing, as this module already loaded when SetUp entered the chooser.
    // The array counts from 0, so coinPrices[0] belongs to pack 1.
    app->coinsPopup->loadPrices();
    EXPECT_EQ(app->coinsPopup->coinPrices[0], 10000);
    // A shop module that has not loaded yet reads the settings as they stand.
    auto fresh = [this] { return game::CoinsPopup(app->coinsPopup->modules()); };
    game::CoinsPopup second = fresh();
    second.loadPrices();
    EXPECT_EQ(second.coinPrices[0], 999);
    // A text that is no number is not taken, and pack 2 falls back to its default of 4500.
    app->settings->t["iap_coin_pack_2_coins"] = "lots";
    game::CoinsPopup third = fresh();
    third.loadPrices();
    EXPECT_EQ(third.coinPrices[1], 4500);
}

// Packs of the wrong type or out of range, from the server or written straight into the table:
// the shop sells the table's amounts and the console names each key once.
TEST_F(CoinsTest, BadPackAmountsSellTheTableDefaults) {
    // One bad value for each pack, in order: a number written as text, zero, a negative, one that
    // is too large, and an array around a number that would be valid alone. None is converted or
    // clamped.
    const eng::Json bad[] = {"250", 0, -5, 2000000, eng::Json::array({350})};
    const int64_t defaults[] = {10000, 4500, 2000, 750, 350};
    auto packKey = [](size_t i) { return "iap_coin_pack_" + std::to_string(i + 1) + "_coins"; };
    eng::Json answer = eng::Json::object();
    for (size_t i = 0; i < 5; ++i) answer[packKey(i)] = bad[i];
    for (bool fromServer : {true, false}) {
        SCOPED_TRACE(fromServer ? "from the server" : "written into the table");
        // Capturing begins before the start, so that messages from the launch and from the shop's
        // loading end up in the same text.
        testing::internal::CaptureStderr();
        // The second pass gives no server answer, so the bad values arrive only through the loop
        // below, after the start and before the chooser loads the shop. Starting anew is needed in
        // both passes, because SetUp has already loaded a shop with good amounts.
        settingsAnswer = fromServer ? std::optional(answer.dump()) : std::nullopt;
        start();
        if (!fromServer)
            for (const auto& [key, value] : answer.items()) app->settings->t[key] = value;
        ASSERT_TRUE(engine().scenes().gotoScene("scene_choose_level"));  // loads the shop
        advance(1100);
        const std::string console = testing::internal::GetCapturedStderr();
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(app->coinsPopup->coinPrices[i], defaults[i]) << packKey(i);
            const std::string line = "_settings: ignored " + packKey(i) + ": it takes ";
            size_t at = console.find(line);
            EXPECT_NE(at, std::string::npos) << packKey(i) << " in " << console;
            // Searches on from just behind the first match, so a repeated line is found. Without a
            // first match, at + 1 wraps round to 0 and the whole text is searched again, which
            // finds nothing, so only the check above fails.
            EXPECT_EQ(console.find(line, at + 1), std::string::npos) << "once: " << console;
        }
    }
    // Goes on with the app of the second pass, whose table still holds the bad values: the labels
    // and the credited coins follow the defaults too, not just the loaded prices.
    openShop();
    EXPECT_TRUE(showsText("Get 10,000 coins"));
    EXPECT_TRUE(showsText("Get 4,500 coins"));
    ASSERT_TRUE(tap("coin pack 2"));
    EXPECT_EQ(app->progress->getCoins(), 4500);
}

}  // namespace
