#include "toolkit/log.hpp"

#include "app.hpp"
#include "engine/console.hpp"
#include "toolkit/colors.hpp"
#include "toolkit/fonts.hpp"

namespace game {

Log::Log(App& app) : app_(app), slots_(app.config.device.isGear ? 8 : 18) {}

void Log::show(const std::string& message, const LogOptions& o) {
    float size = o.fontSize * (app_.config.device.isGear ? 2 : 1);
    ++slot_;
    ++line_;
    if (o.pos) slot_ = line_ = *o.pos;
    if (slot_ > slots_) slot_ = 1;

    auto& engine = app_.engine();
    std::string numbered = std::to_string(line_) + ") " + message;
    auto group = std::make_shared<eng::Group>();
    group->name = "log";
    eng::TextStyle style;
    style.font = Fonts::fontFile(o.fontNum);
    style.size = size;
    auto text = engine.video().newText(style, numbered);
    text->color = o.textColor.value_or(colors::white);
    text->y = app_.fonts->ttfFontOffset(o.fontNum) * size;
    auto bg =
        std::make_shared<eng::Rect>(text->width() + 1.5f * size, text->height() + 0.75f * size);
    bg->cornerRadius = size / 2;
    bg->fill = o.bgColor.value_or(colors::verydarkblue);
    bg->strokeWidth = 1;
    bg->strokeColor = colors::gray;
    group->insert(bg);
    group->insert(text);
    const auto& screen = app_.screen;
    group->x = static_cast<float>(screen.W2);
    group->y = static_cast<float>(screen.screenTop + screen.screenHeight * slot_ / (slots_ + 1));
    engine.stage().overlay().insert(group);

    auto fade = std::make_shared<eng::TransitionHandle>();
    std::weak_ptr<eng::Group> weak = group;
    group->onTouch = [this, weak, fade](const eng::TouchEvent& e) {
        if (e.phase == eng::TouchPhase::Began) {
            app_.engine().transitions().cancel(*fade);
            if (auto g = weak.lock()) g->removeSelf();
        }
        return true;
    };
    if (o.time > 0) {
        eng::TransitionOptions t(o.time * 4 / 5, o.time / 5);
        t.onComplete = [weak] {
            if (auto g = weak.lock()) g->removeSelf();
        };
        *fade = engine.transitions().to(group, eng::TweenProps().setAlpha(0), t);
    }
    if (!o.dontPrint) eng::consoleLine(numbered);
}

}  // namespace game
