// The coin shop: five coin packs, each credited at once when chosen, and the way to the free
// coins popup. This desktop build has no store, so each pack's button says what it gives.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/display.hpp"

namespace game {

class App;
class FreeCoinsPopup;

constexpr double kPopupGrowMs = 150;
constexpr float kPopupStartScale = 0.01f;

// A popup that grows from its centre when opened and shrinks away when closed: a full-screen
// layer that swallows touches, and the panel on it.
class GrowingPopup : public eng::Group {
  public:
    GrowingPopup(App& app, float dimAlpha, std::function<void()> onClose);

    // Shrinks, then destroys; the close function runs at once. A second call does nothing.
    void close();
    // Removes every part now.
    virtual void destroy();
    bool closing() const { return closing_; }

    // The panel's content goes here, centred on the screen's centre.
    eng::Group& body() { return *body_; }

  protected:
    App& app_;
    // Grows the body to full size with the popup sound.
    void open();
    // The black rounded panel with a light gray outline, at the body's centre.
    void addPanel(float width, float height);
    // A text in the game's font, centred at (x, y) of the body.
    std::shared_ptr<eng::Text> addText(const std::string& text, float size, const eng::Color& color,
                                       float x, float y);

  private:
    std::shared_ptr<eng::Group> body_;
    std::function<void()> onClose_;
    bool closing_ = false;
};

class CoinShop : public GrowingPopup {
  public:
    CoinShop(App& app, std::function<void()> onClose);
    const char* kind() const override { return "coins_popup"; }
    void destroy() override;
    // Builds and grows; once it is owned.
    void start();

    // The free coins popup opened from here, if it is still open.
    std::shared_ptr<FreeCoinsPopup> freeCoins() const { return freeCoins_.lock(); }

  private:
    std::weak_ptr<FreeCoinsPopup> freeCoins_;
    eng::Group* parent_ = nullptr;

    void build();
    void choosePack(int64_t coins);
    void openFreeCoins();
};

class CoinsPopup {
  public:
    // Copies the five packs' coin amounts from the settings as they stand now.
    explicit CoinsPopup(App& app);

    // Opens the shop in the parent (or over everything when there is none).
    std::shared_ptr<CoinShop> show(eng::Group* parent, std::function<void()> onClose);

    std::array<int64_t, 5> coin_prices{};

  private:
    App& app_;
};

// The module, loaded the first time a screen needs it.
CoinsPopup& loadCoinsPopup(App& app);

// "Get 10,000 coins".
std::string coinPackLabel(int64_t coins);

}  // namespace game
