// A popup that grows from its centre when opened and shrinks away when closed: a full-screen
// layer that swallows touches, and the panel on it with a close button.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/display.hpp"

namespace game {

class Widgets;
struct ScreenMetrics;
struct Skin;

constexpr double kPopupGrowMs = 150;
constexpr float kPopupStartScale = 0.01f;

class GrowingPopup : public eng::Group {
  public:
    GrowingPopup(Widgets& widgets, const ScreenMetrics& screen, const Skin& skin, float dimAlpha,
                 std::function<void()> onClose);

    // Shrinks, then destroys; the close function runs at once. A second call does nothing.
    void close();
    // Removes every part now.
    virtual void destroy();
    bool closing() const { return closing_; }

    // The panel's content goes here, centred on the screen's centre.
    eng::Group& body() { return *body_; }

  protected:
    Widgets& widgets_;
    // Grows the body to full size with the popup sound.
    void open();
    // The black rounded panel with a light gray outline, at the body's centre.
    void addPanel(float width, float height);
    // A text in the game's font, centred at (x, y) of the body.
    std::shared_ptr<eng::Text> addText(const std::string& text, float size, const eng::Color& color,
                                       float x, float y);

  private:
    const Skin& skin_;
    std::shared_ptr<eng::Group> body_;
    std::function<void()> onClose_;
    bool closing_ = false;
};

}  // namespace game
