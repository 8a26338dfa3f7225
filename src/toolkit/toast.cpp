/*
 * Shows a single message box on the stage's overlay, replacing the one before it. A toast is
 * built, placed and optionally grown, then fades out on request or when its timer fires, and
 * leaves the stage when the fade completes. The current group decides whether a toast exists; the
 * timer and fade handles belong to it and are cleared together with it.
 */
#include "toolkit/toast.hpp"

#include "toolkit/fonts.hpp"
#include "toolkit/sounds.hpp"
#include "toolkit/state_report.hpp"

namespace game {

Toast::Toast(StateReport& report, eng::Video& video, eng::Stage& stage, eng::Timers& timers,
             eng::Transitions& transitions, const Fonts& fonts, Sounds& sounds, const Skin& skin,
             const Config& config, const ScreenMetrics& screen)
    : video_(video),
      stage_(stage),
      timers_(timers),
      transitions_(transitions),
      fonts_(fonts),
      sounds_(sounds),
      skin_(skin),
      config_(config),
      screen_(screen) {
    // The callback captures this, so the Toast must outlive every run of it. The stored text
    // outlasts its toast, which is why the group is tested first.
    report.add([this](eng::Json& state) {
        state["toast"] = current_ ? eng::Json(currentText_) : eng::Json(nullptr);
    });
}

// Cancelling first keeps an old timer or fade from acting on the toast that comes next. Without a
// toast this does nothing.
void Toast::removeCurrent() {
    if (!current_) return;
    timers_.cancel(deleteTimer_);
    transitions_.cancel(fadeTransition_);
    deleteTimer_ = {};
    fadeTransition_ = {};
    current_->removeSelf();
    current_.reset();
}

void Toast::show(const std::string& message, const ToastOptions& o) {
    // The skin sets the size and colours; the rest fall back on values of the font size.
    const Skin& skin = skin_;
    float size = o.fontSize.value_or(skin.toastFontSize);
    float strokeWidth = o.strokeWidth.value_or(size / 8);
    float cornerRadius = o.cornerRadius.value_or(size / 2);
    // Doubling comes after the outline and corner defaults are taken: a size of 16 gives an
    // outline of 2 and corners of 8, with text at 32. Padding and font offset below use the
    // doubled size.
    if (config_.device.isGear) size *= 2;
    eng::Color textColor = o.textColor.value_or(skin.toastTextColor);
    eng::Color bgColor = o.bgColor.value_or(skin.toastFillColor);
    eng::Color strokeColor = o.strokeColor.value_or(skin.toastStrokeColor);
    float offsetY = o.offsetY.value_or(static_cast<float>(screen_.screenHeight / 5));
    int fontNum = o.fontNum.value_or(skin.defaultFont);

    removeCurrent();

    auto group = std::make_shared<eng::Group>();
    group->name = "toast";
    eng::TextStyle style;
    style.font = Fonts::fontFile(fontNum);
    style.size = size;
    if (o.width) {
        style.wrapWidth = *o.width;
        style.align = eng::TextAlign::kCenter;
    }
    auto text = video_.newText(style, message);
    text->color = textColor;
    text->y = fonts_.ttfFontOffset(fontNum) * size;
    // Text of 100 by 20 at size 16 gets a box of 132 by 28.
    auto bg = std::make_shared<eng::Rect>(text->width() + 2 * size, text->height() + size / 2);
    bg->cornerRadius = cornerRadius;
    bg->fill = bgColor;
    bg->strokeWidth = strokeWidth;
    bg->strokeColor = strokeColor;
    // The box goes in before the text so that the text is drawn over it.
    group->insert(bg);
    group->insert(text);
    group->x = static_cast<float>(screen_.centerX);
    group->y = static_cast<float>(screen_.screenTop + offsetY);
    stage_.overlay().insert(group);
    current_ = group;
    currentText_ = message;

    if (!o.sound.empty()) sounds_.play(o.sound);
    if (o.grow) {
        group->xScale = group->yScale = 0.1f;
        transitions_.to(group, eng::TweenProps().setScale(o.scale), eng::TransitionOptions(200));
    } else {
        group->xScale = group->yScale = o.scale;
    }
    if (o.time) deleteTimer_ = timers_.performWithDelay(*o.time, [this](int) { hide(); });
}

// The toast stays current while it fades. A repeated call, such as the timer firing after a manual
// hide, replaces the running fade, so one handle is enough for removeCurrent to cancel.
void Toast::hide() {
    if (!current_) return;
    transitions_.cancel(fadeTransition_);
    eng::TransitionOptions fade(200);
    fade.onComplete = [this] { removeCurrent(); };
    fadeTransition_ = transitions_.to(current_, eng::TweenProps().setAlpha(0), fade);
}

}  // namespace game
