// One brief message at a time in a rounded box near the top of the screen, over everything.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/display.hpp"
#include "engine/stage.hpp"
#include "engine/timer.hpp"
#include "engine/transition.hpp"
#include "engine/video.hpp"
#include "setup/config.hpp"
#include "setup/screen.hpp"
#include "toolkit/skin.hpp"

namespace game {

class Fonts;
class Sounds;
class StateReport;

struct ToastOptions {
    // Absent: the skin's toast values, and from the font size the box's outline and corners.
    std::optional<float> fontSize;          // toastFontSize
    std::optional<eng::Color> textColor;    // toastTextColor
    std::optional<eng::Color> bgColor;      // toastFillColor
    std::optional<float> strokeWidth;       // font size / 8
    std::optional<eng::Color> strokeColor;  // toastStrokeColor
    std::optional<float> cornerRadius;      // font size / 2
    std::optional<float> offsetY;           // screenHeight / 5, below screenTop
    std::optional<int> fontNum;             // defaultFont
    std::optional<float> width;             // wrap width; absent: one line
    float scale = 1;
    bool grow = false;
    std::optional<double> time;  // ms until it hides itself; absent: until hidden or replaced
    std::string sound;           // a sound of the set, played on show
};

class Toast {
  public:
    // The skin is read at each show: it is set once the modules are built.
    Toast(StateReport& report, eng::Video& video, eng::Stage& stage, eng::Timers& timers,
          eng::Transitions& transitions, const Fonts& fonts, Sounds& sounds, const Skin& skin,
          const Config& config, const ScreenMetrics& screen);

    void show(const std::string& text, const ToastOptions& options = {});
    void hide();

    // The toast on screen (fading or not), or null.
    std::shared_ptr<eng::Group> current() const { return current_; }

  private:
    eng::Video& video_;
    eng::Stage& stage_;
    eng::Timers& timers_;
    eng::Transitions& transitions_;
    const Fonts& fonts_;
    Sounds& sounds_;
    const Skin& skin_;
    const Config& config_;
    const ScreenMetrics& screen_;
    std::shared_ptr<eng::Group> current_;
    std::string currentText_;
    eng::TimerHandle deleteTimer_;
    eng::TransitionHandle fadeTransition_;

    void removeCurrent();
};

}  // namespace game
