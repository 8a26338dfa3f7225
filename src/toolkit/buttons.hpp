// Push buttons of two kinds, a text on a rounded frame and an image with an optional text, sharing
// one touch behaviour: a click and a highlight on touch-down, the action on release (a moment
// later, so the pressed look shows), a guard against double activation, an optional long press,
// and an optional mode in which a drag gives the touch up to a list beneath.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/clock.hpp"
#include "engine/display.hpp"
#include "engine/scope.hpp"
#include "engine/stage.hpp"
#include "engine/timer.hpp"
#include "engine/video.hpp"
#include "setup/screen.hpp"
#include "toolkit/skin.hpp"

namespace game {

class Buttons;
class Fonts;
class Sounds;

struct ButtonOptions {
    std::optional<std::string> text;  // the label; for a plain button, when no label is given
    float fontSize = 24;
    std::optional<eng::Color> textColor;    // white
    std::optional<eng::Color> bgColor;      // buttonOrange
    std::optional<float> strokeWidth;       // fontSize / 12 rounded up
    std::optional<eng::Color> strokeColor;  // none
    float alphaWhenEnabled = 1;
    float alphaWhenDisabled = 0.2f;
    std::string sound = "_button_click_fast";
    std::optional<int> fontNum;  // defaultFont of the skin
    bool frameless = false;
    std::optional<float> marginX, marginY;  // fontSize, fontSize / 3
    std::optional<float> fixedWidth, fixedHeight;
    bool disabled = false;
    float textAnchorX = 0.5f, textAnchorY = 0.5f;
    float textOffsetX = 0, textOffsetY = 0;
    bool emboss = false;
    double doubleClickThreshold = 200;
    bool quiet = false;
    bool abortIfDragged = false;
    std::function<void()> fnLongPress;
    std::optional<eng::Color> fillColor;  // graphical: tint, white
    eng::Group* group = nullptr;          // parent to insert into
    std::string name;                     // for automation; default: the label or the file
    // The scope of the screen that shows the button: its hide cancels a press's pending action.
    eng::Scope* scope = nullptr;
};

class Button : public eng::Group {
  public:
    enum class Kind { kPlainText, kGraphical };

    const char* kind() const override { return "button"; }
    std::string describedText() const override { return labelText(); }

    // Redraws from the fields, keeping the position.
    void render();
    // Changes fields and redraws: setParam([](ButtonOptions& o) { o.text = "Go"; }).
    void setParam(const std::function<void(ButtonOptions&)>& change);
    void setText(const std::string& text);
    void setFile(const std::string& file);
    void highlight();
    void backToNormal();

    const ButtonOptions& options() const { return options_; }
    const std::string& file() const { return file_; }
    std::shared_ptr<eng::Text> label() const { return label_; }
    std::shared_ptr<eng::DisplayObject> frame() const { return frame_; }
    double lastActivated = 0;
    double lastTimeTookAction = 0;

  private:
    friend class Buttons;
    Button(Buttons& owner, Kind kind, std::function<void()> action, ButtonOptions options,
           std::string file);

    Buttons& owner_;
    Kind kind_;
    std::function<void()> action_;
    ButtonOptions options_;
    std::string file_;
    std::shared_ptr<eng::Text> label_;
    std::shared_ptr<eng::DisplayObject> frame_;  // the rect of a plain button, the image else
    std::optional<double> pressStart_;
    std::optional<eng::Point> pressPos_;

    bool handleTouch(const eng::TouchEvent& event);
    void longPressCheck();
    void drawLabel();
    std::string labelText() const;
    bool draggedTooFar(const eng::TouchEvent& event) const;
    void releaseFocus();
    void forgetPress();
    void backToNormalLook();
};

class Buttons {
  public:
    // The skin is read as each button draws: it is set once the modules are built.
    Buttons(eng::Video& video, eng::Stage& stage, eng::Timers& timers, const eng::Clock& clock,
            const Fonts& fonts, Sounds& sounds, const Skin& skin, const ScreenMetrics& screen);

    std::shared_ptr<Button> newPlainText(std::optional<std::string> text,
                                         std::function<void()> action, ButtonOptions options = {});
    std::shared_ptr<Button> newGraphical(const std::string& file, std::function<void()> action,
                                         ButtonOptions options = {});

    void enableButtons() { allDisabled_ = false; }
    void disableButtons() { allDisabled_ = true; }
    bool allDisabled() const { return allDisabled_; }
    void killLongPressCheckTimer();

    // 0.06 inch in content units.
    double dragThreshold() const { return dragThreshold_; }

  private:
    friend class Button;
    eng::Video& video_;
    eng::Stage& stage_;
    eng::Timers& timers_;
    const eng::Clock& clock_;
    const Fonts& fonts_;
    Sounds& sounds_;
    const Skin& skin_;
    double dragThreshold_;
    bool allDisabled_ = false;
    eng::TimerHandle longPressTimer_;

    std::shared_ptr<Button> make(Button::Kind kind, std::function<void()> action,
                                 ButtonOptions options, std::string file);
};

}  // namespace game
