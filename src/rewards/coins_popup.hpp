// The coin shop: five coin packs, each credited at once when chosen, and the way to the free
// coins popup. This desktop build has no store, so each pack's button says what it gives.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/display.hpp"
#include "toolkit/growing_popup.hpp"

namespace game {

class Buttons;
class CoinsPopup;
class FacebookSession;
class FreeCoinsPopup;
class Progress;
class Rating;
class Settings;
class Widgets;
struct ScreenMetrics;
struct Skin;

// What the shop and its free coins popup work with.
struct ShopModules {
    Widgets& widgets;
    const ScreenMetrics& screen;
    const Skin& skin;
    Buttons& buttons;
    Progress& progress;
    Settings& settings;
    Rating& rating;
    // The log-in, the friends' request dialog and the fan page.
    FacebookSession& facebook;
};

class CoinShop : public GrowingPopup {
  public:
    CoinShop(CoinsPopup& module, std::function<void()> onClose);
    const char* kind() const override { return "coins_popup"; }
    void destroy() override;
    // Builds and grows; once it is owned.
    void start();

    // The free coins popup opened from here, if it is still open.
    std::shared_ptr<FreeCoinsPopup> freeCoins() const { return freeCoins_.lock(); }

  private:
    CoinsPopup& module_;
    std::weak_ptr<FreeCoinsPopup> freeCoins_;

    void build();
    void choosePack(int64_t coins);
    void openFreeCoins();
};

class CoinsPopup {
  public:
    explicit CoinsPopup(ShopModules modules);

    // Copies the five packs' coin amounts from the settings as they stand at the first call (the
    // first visit to the chooser, or the first shop opened); later calls keep them.
    void loadPrices();
    // Opens the shop in the parent (or over everything when there is none).
    std::shared_ptr<CoinShop> show(eng::Group* parent, std::function<void()> onClose);

    const ShopModules& modules() const { return modules_; }
    std::array<int64_t, 5> coinPrices{};

  private:
    ShopModules modules_;
    bool pricesLoaded_ = false;
};

// "Get 10,000 coins".
std::string coinPackLabel(int64_t coins);

}  // namespace game
