// The pack chooser: the packs as rows of a scrolling list, a rate row, the coins in the header.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene.hpp"
#include "engine/scope.hpp"
#include "engine/scroll_view.hpp"

namespace eng {
class Engine;
}

namespace game {

constexpr float kHeaderHeight = 50;
constexpr float kPackRowHeight = 135;
constexpr float kRateRowHeight = 88;
constexpr double kRowTouchDelayMs = 500;
constexpr float kRowDragThreshold = 5;

// The opening scroll's time, kept between 400 and 1000 ms.
double scrollViewSpeedMod(double timeMs);
double tableViewSpeedMod(double timeMs);

struct ListArea {
    float width = 300, height = 410;
};
// The list's size by the visible screen; taller screens get a taller list, wide ones a wider.
ListArea listAreaFor(double screenWidth, double screenHeight);

struct OpeningScroll {
    std::optional<int> jumpToRow;  // placed at the top at once, before the scroll
    int row = 1;                   // scrolled to the top
    double timeMs = 0;
};
// lastPlayed: the index of the pack last played, if any; firstNotCompleted: the first pack not
// yet completed, -1 when all are.
OpeningScroll openingScroll(std::optional<int> lastPlayed, int firstNotCompleted, int numPacks);

class CoinShop;
class CoinStackIcon;
class CoinsPopup;
class NotificationUtils;
class Progress;
class Rating;
class Settings;
class Sounds;
class Toast;
class Utils;
class Widgets;
struct CurrentPuzzle;
struct Gamedata;
struct Pack;
struct ScreenMetrics;

// What the pack chooser works with; the composition root hands it over.
struct ChooserModules {
    eng::Engine& engine;
    const ScreenMetrics& screen;
    CurrentPuzzle& current;
    Gamedata& gamedata;
    Progress& progress;
    Settings& settings;
    Sounds& sounds;
    Toast& toast;
    Utils& utils;
    Widgets& widgets;
    CoinsPopup& coinsPopup;
    NotificationUtils& notifications;
    Rating& rating;
};

class SceneChoosePack : public eng::Scene {
  public:
    static constexpr double kCoinCheckMs = 1000;
    static constexpr double kGiftDelayMs = 500;
    static constexpr double kRowActionDelayMs = 100;
    static constexpr float kChosenRowAlpha = 0.33f;

    explicit SceneChoosePack(ChooserModules modules);

    void show(eng::Phase phase) override;
    void hide(eng::Phase phase) override;
    void destroy() override;

    // Opens the coin shop, or closes it when open.
    void toggleCoinShop();

    eng::TableView* list() const { return list_.get(); }
    std::shared_ptr<CoinShop> coinShop() const { return coinShop_; }

  private:
    ChooserModules m_;  // what it works with
    // What this showing started; cancelled when the screen hides.
    eng::Scope scope_;
    bool hidden_ = false;
    bool leaving_ = false;
    double shownAtMs_ = 0;
    int firstNotCompleted_ = -1;
    std::shared_ptr<eng::TableView> list_;
    std::shared_ptr<CoinStackIcon> coinIcon_;
    std::shared_ptr<CoinShop> coinShop_;
    std::map<const eng::Group*, std::function<void()>> rowActions_;

    void build();
    void addHeader();
    void addList();
    void buildRows();
    void drawPackRow(eng::Group& row, Pack& pack, size_t index);
    void drawRateRow(eng::Group& row, size_t numPacks);
    void startOpeningScroll();
    void giveGifts();
    void checkCoins();

    bool rowTouch(eng::Group& row, bool rateRow, const eng::TouchEvent& event);
    void choose(eng::Group& row, std::function<void()> then);
};

}  // namespace game
