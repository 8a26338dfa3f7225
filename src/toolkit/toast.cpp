#include "toolkit/toast.hpp"

#include "app.hpp"
#include "toolkit/fonts.hpp"
#include "toolkit/sounds.hpp"

namespace game {

Toast::Toast(App& app) : app_(app) {
    app_.addStateProvider([this](eng::Json& state) {
        state["toast"] = current_ ? eng::Json(currentText_) : eng::Json(nullptr);
    });
}

void Toast::removeCurrent() {
    if (!current_) return;
    auto& engine = app_.engine();
    engine.timers().cancel(deleteTimer_);
    engine.transitions().cancel(fadeTransition_);
    deleteTimer_ = {};
    fadeTransition_ = {};
    current_->removeSelf();
    current_.reset();
}

void Toast::show(const std::string& message, const ToastOptions& o) {
    // The skin sets the size and colours; the rest fall back on values of the font size.
    const Skin& skin = app_.skin;
    float size = o.fontSize.value_or(skin.toastFontSize);
    float strokeWidth = o.strokeWidth.value_or(size / 8);
    float cornerRadius = o.cornerRadius.value_or(size / 2);
    if (app_.config.device.isGear) size *= 2;
    eng::Color textColor = o.textColor.value_or(skin.toastTextColor);
    eng::Color bgColor = o.bgColor.value_or(skin.toastFillColor);
    eng::Color strokeColor = o.strokeColor.value_or(skin.toastStrokeColor);
    float offsetY = o.offsetY.value_or(static_cast<float>(app_.screen.screenHeight / 5));
    int fontNum = o.fontNum.value_or(skin.defaultFont);

    removeCurrent();

    auto& engine = app_.engine();
    auto group = std::make_shared<eng::Group>();
    group->name = "toast";
    eng::TextStyle style;
    style.font = Fonts::fontFile(fontNum);
    style.size = size;
    if (o.width) {
        style.wrapWidth = *o.width;
        style.align = eng::TextAlign::Center;
    }
    auto text = engine.video().newText(style, message);
    text->color = textColor;
    text->y = app_.fonts->ttfFontOffset(fontNum) * size;
    auto bg = std::make_shared<eng::Rect>(text->width() + 2 * size, text->height() + size / 2);
    bg->cornerRadius = cornerRadius;
    bg->fill = bgColor;
    bg->strokeWidth = strokeWidth;
    bg->strokeColor = strokeColor;
    group->insert(bg);
    group->insert(text);
    group->x = static_cast<float>(app_.screen.W2);
    group->y = static_cast<float>(app_.screen.screenTop + offsetY);
    engine.stage().overlay().insert(group);
    current_ = group;
    currentText_ = message;

    if (!o.sound.empty()) app_.sounds->play(o.sound);
    if (o.grow) {
        group->xScale = group->yScale = 0.1f;
        engine.transitions().to(group, eng::TweenProps().setScale(o.scale),
                                eng::TransitionOptions(200));
    } else {
        group->xScale = group->yScale = o.scale;
    }
    if (o.time) deleteTimer_ = engine.timers().performWithDelay(*o.time, [this](int) { hide(); });
}

void Toast::hide() {
    if (!current_) return;
    auto& transitions = app_.engine().transitions();
    transitions.cancel(fadeTransition_);
    eng::TransitionOptions fade(200);
    fade.onComplete = [this] { removeCurrent(); };
    fadeTransition_ = transitions.to(current_, eng::TweenProps().setAlpha(0), fade);
}

}  // namespace game
