/*
 * Builds buttons as groups of a label and a frame, and turns touch phases into a delayed action or
 * a long press. make draws the button with render and wires its touches to handleTouch, which
 * records the press on touch-down and starts the long-press timer. Release, drag and long press
 * each end the press through forgetPress, and an empty pressStart_ is what keeps a later release
 * from acting. The timer handle, the drag threshold and the switch that disables all buttons live
 * in Buttons and are shared by its buttons, so Buttons must outlive them.
 */
#include "toolkit/buttons.hpp"

#include <cmath>

#include "engine/console.hpp"
#include "toolkit/colors.hpp"
#include "toolkit/fonts.hpp"
#include "toolkit/sounds.hpp"

namespace game {

namespace {
constexpr double kLongPressMs = 500;
// A press shorter than this has its action held back by kShortPressDelayMs, so that a quick tap
// still shows the pressed look.
constexpr double kShortPressMs = 50;
constexpr double kShortPressDelayMs = 30;
constexpr float kFramelessAlpha = 0.005f;
}  // namespace

Buttons::Buttons(eng::Video& video, eng::Stage& stage, eng::Timers& timers, const eng::Clock& clock,
                 const Fonts& fonts, Sounds& sounds, const Skin& skin, const ScreenMetrics& screen)
    : video_(video),
      stage_(stage),
      timers_(timers),
      clock_(clock),
      fonts_(fonts),
      sounds_(sounds),
      skin_(skin),
      dragThreshold_(0.06 * screen.pixelsPerInch) {}

void Buttons::killLongPressCheckTimer() {
    timers_.cancel(longPressTimer_);
    longPressTimer_ = {};
}

std::shared_ptr<Button> Buttons::make(Button::Kind kind, std::function<void()> action,
                                      ButtonOptions options, std::string file) {
    // The constructor is private, which rules out make_shared.
    std::shared_ptr<Button> button(
        new Button(*this, kind, std::move(action), std::move(options), std::move(file)));
    button->render();
    // Without an action the button gets no touch handler, so fnLongPress does not run either.
    if (button->action_) {
        // The handler is stored in the button itself; a strong pointer here would be a cycle that
        // keeps the button alive for good.
        std::weak_ptr<Button> weak = button;
        button->onTouch = [weak](const eng::TouchEvent& e) {
            auto self = weak.lock();
            return self && self->handleTouch(e);
        };
    }
    if (button->options_.group) button->options_.group->insert(button);
    return button;
}

std::shared_ptr<Button> Buttons::newPlainText(std::optional<std::string> text,
                                              std::function<void()> action, ButtonOptions options) {
    // A given text replaces options.text; without one, the text in the options stands.
    if (text) options.text = *text;
    return make(Button::Kind::kPlainText, std::move(action), std::move(options), "");
}

std::shared_ptr<Button> Buttons::newGraphical(const std::string& file, std::function<void()> action,
                                              ButtonOptions options) {
    return make(Button::Kind::kGraphical, std::move(action), std::move(options), file);
}

Button::Button(Buttons& owner, Kind kind, std::function<void()> action, ButtonOptions options,
               std::string file)
    : owner_(owner),
      kind_(kind),
      action_(std::move(action)),
      options_(std::move(options)),
      file_(std::move(file)) {
    name = !options_.name.empty() ? options_.name : options_.text ? *options_.text : file_;
}

std::string Button::labelText() const {
    return options_.text.value_or("");
}

void Button::drawLabel() {
    const ButtonOptions& o = options_;
    if (!o.text) return;
    int fontNum = o.fontNum.value_or(owner_.skin_.defaultFont);
    eng::TextStyle style;
    style.font = Fonts::fontFile(fontNum);
    style.size = o.fontSize;
    label_ = owner_.video_.newText(style, *o.text);
    label_->anchorX = o.textAnchorX;
    label_->anchorY = o.textAnchorY;
    label_->x = o.textOffsetX;
    // The font's own vertical correction is a share of the font size, so it scales with it.
    label_->y = owner_.fonts_.ttfFontOffset(fontNum) * o.fontSize + o.textOffsetY;
    insert(label_);
}

void Button::render() {
    const ButtonOptions& o = options_;
    // The group still holds the parts of the last drawing; they leave it before new ones are made,
    // or a redraw would stack them.
    if (label_) label_->removeSelf();
    if (frame_) frame_->removeSelf();
    label_.reset();
    frame_.reset();
    if (kind_ == Kind::kGraphical) {
        auto& graphics = owner_.video_;
        std::shared_ptr<eng::Image> image =
            o.fixedWidth && o.fixedHeight
                ? graphics.newImage(file_, eng::Area::kResources, *o.fixedWidth, *o.fixedHeight)
                : graphics.newImage(file_, eng::Area::kResources);
        // A missing picture still leaves a button of the asked size to press.
        if (!image)
            image = std::make_shared<eng::Image>(file_, nullptr, o.fixedWidth.value_or(0),
                                                 o.fixedHeight.value_or(0));
        frame_ = image;
        insert(frame_);
        drawLabel();
    } else {
        // The label comes first because the frame is measured from it. At font size 24, a label
        // 100 by 28 gives a frame 148 by 44 with corner radius 12 and stroke 2.
        drawLabel();
        float w = o.fixedWidth.value_or((label_ ? label_->width() : 0) +
                                        2 * o.marginX.value_or(o.fontSize));
        float h = o.fixedHeight.value_or((label_ ? label_->height() : 0) +
                                         2 * o.marginY.value_or(o.fontSize / 3));
        auto rect = std::make_shared<eng::Rect>(w, h);
        rect->cornerRadius = o.fontSize / 2;
        rect->strokeWidth = o.strokeWidth.value_or(std::ceil(o.fontSize / 12));
        if (o.frameless) rect->alpha = kFramelessAlpha;
        frame_ = rect;
        // Index 0 puts the frame behind the label that is already in the group.
        insert(0, frame_);
    }
    // Only the look is reset, not the long-press timer, so a redraw during a press does not call
    // off its long press.
    backToNormalLook();
    alpha = o.disabled ? o.alphaWhenDisabled : o.alphaWhenEnabled;
}

void Button::setParam(const std::function<void(ButtonOptions&)>& change) {
    change(options_);
    render();
}

void Button::setText(const std::string& text) {
    setParam([&](ButtonOptions& o) { o.text = text; });
}

void Button::setFile(const std::string& file) {
    file_ = file;
    render();
}

void Button::highlight() {
    if (label_) label_->color = colors::kDarkGray;
    // The type of the frame decides what changes: a rect gets a new fill and stroke, an image is
    // tinted through its fill.
    if (auto rect = std::dynamic_pointer_cast<eng::Rect>(frame_)) {
        if (kind_ == Kind::kPlainText) {
            rect->fill = colors::kGray;
            rect->strokeColor = colors::kDarkGray;
        }
    }
    if (auto image = std::dynamic_pointer_cast<eng::Image>(frame_)) image->fill = colors::kGray;
}

void Button::backToNormalLook() {
    const ButtonOptions& o = options_;
    if (label_) {
        label_->color = o.textColor.value_or(colors::kWhite);
        label_->embossed = o.emboss;
        label_->highlight = {0, 0, 0, 0.5f};
        label_->shadow = {0, 0, 0, 0};
    }
    if (auto rect = std::dynamic_pointer_cast<eng::Rect>(frame_)) {
        rect->fill = o.bgColor.value_or(colors::kButtonOrange);
        rect->strokeColor = o.strokeColor.value_or(colors::kNone);
    }
    if (auto image = std::dynamic_pointer_cast<eng::Image>(frame_))
        image->fill = o.fillColor.value_or(colors::kWhite);
}

void Button::backToNormal() {
    owner_.killLongPressCheckTimer();
    backToNormalLook();
}

bool Button::draggedTooFar(const eng::TouchEvent& e) const {
    if (!pressPos_) return false;
    // Straight-line distance: 6 across and 8 down make 10, which reaches a threshold of 9.6.
    return std::hypot(e.x - pressPos_->x, e.y - pressPos_->y) >= owner_.dragThreshold_;
}

void Button::releaseFocus() {
    auto& stage = owner_.stage_;
    // The focus may belong to another object by now, and that one keeps it.
    if (stage.focus().get() == this) stage.setFocus(nullptr);
}

void Button::forgetPress() {
    pressStart_.reset();
    pressPos_.reset();
}

bool Button::handleTouch(const eng::TouchEvent& e) {
    if (options_.disabled || owner_.allDisabled_) return false;
    // A touch that began elsewhere and slid onto the button is measured from where it is first
    // seen here. It has no pressStart_, so its release does nothing.
    if (!pressPos_) pressPos_ = eng::Point{e.x, e.y};
    double now = owner_.clock_.nowMs();
    switch (e.phase) {
        case eng::TouchPhase::kBegan: {
            if (!options_.quiet) owner_.sounds_.playFast(options_.sound);
            // With the focus, later phases reach this button even off its area. In abortIfDragged
            // mode it is not taken, so an object beneath can still get the drag.
            if (!options_.abortIfDragged) owner_.stage_.setFocus(shared_from_this());
            highlight();
            pressStart_ = now;
            pressPos_ = eng::Point{e.x, e.y};
            std::weak_ptr<Button> weak = std::static_pointer_cast<Button>(shared_from_this());
            owner_.longPressTimer_ = owner_.timers_.performWithDelay(kLongPressMs, [weak](int) {
                if (auto self = weak.lock()) self->longPressCheck();
            });
            return true;
        }
        case eng::TouchPhase::kMoved:
            if (options_.abortIfDragged && draggedTooFar(e)) {
                backToNormal();
                // With pressStart_ gone, lifting the finger after the drag no longer triggers the
                // action.
                forgetPress();
                return false;
            }
            return true;
        case eng::TouchPhase::kEnded: {
            if (options_.abortIfDragged) {
                if (draggedTooFar(e)) {
                    backToNormal();
                    forgetPress();
                    return false;
                }
            } else {
                releaseFocus();
            }
            // The press was already used up by a drag or a long press, or did not begin on this
            // button.
            if (!pressStart_) return false;
            // A tap of 20 ms acts 30 ms after release. One of 120 ms gets a delay of 0 but still
            // goes through the timer.
            double delay = now - *pressStart_ < kShortPressMs ? kShortPressDelayMs : 0;
            // Counted from the last action run: after one at 1000 with a threshold of 200, a
            // release at 1150 is dropped and one at 1200 acts.
            bool tooSoon = now - lastActivated < options_.doubleClickThreshold;
            if (tooSoon) eng::consoleLine("Warning: tooSoon for button " + labelText());
            // A button gone, or its screen hidden, before the delay is over does not act.
            std::weak_ptr<Button> weak = std::static_pointer_cast<Button>(shared_from_this());
            auto pending = owner_.timers_.performWithDelay(delay, [weak, tooSoon](int) {
                auto self = weak.lock();
                if (!self) return;
                // The look is restored even for a release that came too soon; only the action is
                // skipped.
                self->backToNormal();
                if (tooSoon) return;
                // Stamped before the action, which may take long or remove the button; self keeps
                // the button alive until the action returns.
                self->lastActivated = self->owner_.clock_.nowMs();
                if (self->action_) self->action_();
            });
            if (options_.scope) options_.scope->keep(pending);
            forgetPress();
            return true;
        }
        case eng::TouchPhase::kCancelled:
            // The touch is gone: give up the press so the focus does not outlive it.
            releaseFocus();
            backToNormal();
            forgetPress();
            return true;
    }
    return true;
}

// Runs once the finger has been down for kLongPressMs. The highlight ends here even when no long
// press is set.
void Button::longPressCheck() {
    owner_.longPressTimer_ = {};
    backToNormal();
    // Without fnLongPress the press is kept, so a release after a long hold still runs the normal
    // action.
    if (!options_.fnLongPress || !pressStart_) return;
    // Ends the press before the threshold test, so the coming release does not act as well, even
    // if this long press is dropped.
    forgetPress();
    double now = owner_.clock_.nowMs();
    if (now - lastTimeTookAction > options_.doubleClickThreshold) {
        lastTimeTookAction = now;
        // Given back before the callback, so that whatever it opens does not find the focus still
        // held by this button.
        if (!options_.abortIfDragged) releaseFocus();
        options_.fnLongPress();
    }
}

}  // namespace game
