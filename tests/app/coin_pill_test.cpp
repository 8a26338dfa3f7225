// The coin pill in the headers of the chooser and the question screen: any balance the game allows
// stays inside its base, and the pop after a gain stays on screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app.hpp"
#include "content/gamedata.hpp"
#include "menu_fixture.hpp"
#include "state/progress.hpp"
#include "toolkit/coin_stack_icon.hpp"

namespace {

constexpr double kFrame = 1000.0 / 60;
// What the amount keeps clear of the base's edges and of the coin.
constexpr float kMargin = 1.5f;

struct Pill {
    eng::ObjectInfo icon, base, coin, amount;
};

class CoinPillTest : public MenuFixture {
  protected:
    void SetUp() override { start(); }

    void enter(const std::string& screen) {
        if (screen == "scene_question") app->current.pack = app->gamedata->packs[1];
        ASSERT_TRUE(engine().scenes().gotoScene(screen));
        advance(600);
    }
    static std::string iconName(const std::string& screen) {
        return screen == "scene_question" ? "coin icon" : "coins";
    }
    // The icon and its base, coin and amount, which follow it in the display tree.
    Pill pill(const std::string& screen) {
        auto all = engine().stage().describeVisible();
        for (size_t i = 0; i + 3 < all.size(); ++i) {
            if (all[i].name != iconName(screen)) continue;
            EXPECT_EQ(all[i + 1].kind, "image");
            EXPECT_EQ(all[i + 2].kind, "image");
            EXPECT_EQ(all[i + 3].kind, "text");
            return {all[i], all[i + 1], all[i + 2], all[i + 3]};
        }
        ADD_FAILURE() << "no " << iconName(screen) << " on " << screen;
        return {};
    }
    // Waits for the screen's coin check to show the balance; the pop starts in that frame.
    void waitForAmount(const std::string& screen, const std::string& amount) {
        for (double waited = 0; waited < 1100 && pill(screen).amount.text != amount;
             waited += kFrame)
            advance(kFrame);
        ASSERT_EQ(pill(screen).amount.text, amount);
    }

    void expectFits(const std::string& screen, const std::string& amount, bool popped) {
        Pill p = pill(screen);
        SCOPED_TRACE(screen + " at " + amount + (popped ? ", popped" : ""));
        EXPECT_EQ(p.amount.text, amount);  // the plain amount, no grouping
        EXPECT_GE(p.amount.x, p.coin.x + p.coin.width);
        EXPECT_GE(p.amount.x, p.base.x + kMargin);
        EXPECT_LE(p.amount.x + p.amount.width, p.base.x + p.base.width - kMargin);
        EXPECT_GE(p.amount.y, p.base.y);
        EXPECT_LE(p.amount.y + p.amount.height, p.base.y + p.base.height);
        // The base is the whole pill: nothing sticks out of it.
        EXPECT_FLOAT_EQ(p.icon.x, p.base.x);
        EXPECT_FLOAT_EQ(p.icon.width, p.base.width);
        const auto& s = app->screen;
        EXPECT_GE(p.icon.x, s.screenLeft);
        EXPECT_LE(p.icon.x + p.icon.width, s.screenRight);
        EXPECT_GE(p.icon.y, s.screenTop);
        // At rest the pill keeps clear of the chooser's title; its brief pop may brush it.
        auto title = find("title");
        if (title && screen == "scene_choose_level" && !popped) {
            EXPECT_LE(title->x + title->width + kMargin, p.icon.x);
        }
    }
};

TEST_F(CoinPillTest, AnyBalanceFitsInsideThePillAndItsPopStaysOnScreen) {
    const std::vector<int64_t> balances = {0, 99999, 9999999};
    for (const char* screen : {"scene_choose_level", "scene_question"}) {
        for (int64_t balance : balances) {
            const std::string amount = std::to_string(balance);
            app->progress->setCoins(balance);
            enter(screen);
            expectFits(screen, amount, false);

            // A gain from nothing pops the pill to its largest.
            app->progress->setCoins(0);
            waitForAmount(screen, "0");
            advance(400);
            app->progress->setCoins(balance);
            waitForAmount(screen, amount);
            advance(game::CoinStackIcon::kPopMs);
            expectFits(screen, amount, true);
            advance(400);
            expectFits(screen, amount, false);
            engine().scenes().gotoScene("scene_title");
            advance(600);
        }
    }
}

}  // namespace
