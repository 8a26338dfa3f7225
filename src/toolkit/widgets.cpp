/*
 * Builds pictures, texts and buttons on one engine, sound player and font table, which are held by
 * reference and must outlive this object. Buttons get their behaviour from attachPressHandler,
 * which stores a closure in the target; coinStackIcon is built on it. The closure refers to the
 * stage and the sounds, not to the Widgets, so those two must also outlive the buttons.
 */
#include "toolkit/widgets.hpp"

#include <utility>

#include "engine/console.hpp"
#include "engine/engine.hpp"
#include "engine/graphics.hpp"
#include "engine/stage.hpp"
#include "toolkit/coin_stack_icon.hpp"
#include "toolkit/colors.hpp"
#include "toolkit/fonts.hpp"
#include "toolkit/sounds.hpp"

namespace game {

namespace {

// The shrink back starts just after the grow has ended.
constexpr double kShrinkDelayMs = 151;

}  // namespace

Widgets::Widgets(eng::Engine& engine, Sounds& sounds, const Fonts& fonts)
    : engine_(engine), sounds_(sounds), fonts_(fonts) {}

std::shared_ptr<eng::Image> Widgets::image(const std::string& path, float width, float height) {
    auto img = engine_.video().newImage(path, eng::Area::kResources, width, height);
    if (img) return img;
    eng::consoleLine("widgets: missing picture " + path);
    return std::make_shared<eng::Image>(path, nullptr, width, height);
}

std::shared_ptr<eng::Text> Widgets::text(int font, float size, const std::string& text,
                                         float wrapWidth) {
    eng::TextStyle style;
    style.font = Fonts::fontFile(font);
    style.size = size;
    style.wrapWidth = wrapWidth;
    style.align = eng::TextAlign::kCenter;
    auto object = engine_.video().newText(style, text);
    // The offset is a fraction of the size: 0.1 at size 30 moves the text by 3.
    object->y = float(fonts_.ttfFontOffset(font) * size);
    return object;
}

void Widgets::attachPressHandler(const eng::ObjectPtr& target, std::shared_ptr<eng::Image> look,
                                 std::function<bool()> enabled, std::function<void()> action) {
    // The closure is stored in the target itself, so a shared pointer here would be a cycle that
    // keeps the target alive for good.
    eng::DisplayObject* raw = target.get();
    std::weak_ptr<eng::Image> weakLook = look;
    auto tint = [weakLook](const eng::Color& color) {
        if (auto image = weakLook.lock()) image->fill = color;
    };
    // Shared because the closure is const and may be copied: each copy sees the same press.
    auto pressed = std::make_shared<bool>(false);
    eng::Stage& stage = engine_.stage();
    Sounds& sounds = sounds_;
    target->onTouch = [&stage, &sounds, raw, tint, pressed, enabled = std::move(enabled),
                       action = std::move(action)](const eng::TouchEvent& event) {
        // Asked on each event, so a button disabled in mid-press drops the press without acting.
        if (!enabled()) {
            // Focus is given up only if this button took it; otherwise a passing touch could take
            // it from another object.
            if (*pressed) stage.setFocus(nullptr);
            *pressed = false;
            tint(colors::kWhite);
            return false;
        }
        switch (event.phase) {
            case eng::TouchPhase::kBegan:
                sounds.play("snd_button");
                stage.setFocus(raw->shared_from_this());
                tint(colors::kGray);
                *pressed = true;
                return true;
            case eng::TouchPhase::kMoved:
                return true;
            case eng::TouchPhase::kEnded:
                stage.setFocus(nullptr);
                tint(colors::kWhite);
                // An end without a begin of its own resets the look but neither sounds nor acts.
                if (!*pressed) return true;
                *pressed = false;
                sounds.play("snd_release", 1, true);
                // Focus, tint and flag are already reset, so the action finds the button at rest.
                action();
                return true;
            case eng::TouchPhase::kCancelled:
                stage.setFocus(nullptr);
                tint(colors::kWhite);
                *pressed = false;
                return true;
        }
        return false;
    };
}

std::shared_ptr<CoinStackIcon> Widgets::coinStackIcon(eng::Group& group, const std::string& amount,
                                                      std::function<void()> tap) {
    auto icon = std::make_shared<CoinStackIcon>(*this, amount, std::move(tap));
    CoinStackIcon* raw = icon.get();
    attachPressHandler(
        icon, icon->base, [raw] { return bool(raw->touchCallback); },
        [raw] {
            auto tap = raw->touchCallback;  // the tap may replace or destroy the icon
            tap();
        });
    group.insert(icon);
    return icon;
}

void Widgets::pop(eng::Scope& scope, const eng::ObjectPtr& obj, const std::string& growKey,
                  const std::string& shrinkKey) {
    auto& transitions = engine_.transitions();
    scope.replace(growKey, transitions.to(obj, eng::TweenProps().setScale(kPopScale),
                                          eng::TransitionOptions(kPopMs)));
    // Both tweens are started now; the delay of 151 ms lets the 150 ms grow finish first, and the
    // pop ends after 301 ms.
    scope.replace(shrinkKey, transitions.to(obj, eng::TweenProps().setScale(1),
                                            eng::TransitionOptions(kPopMs, kShrinkDelayMs)));
}

}  // namespace game
