/*
 * Shows each message as a numbered label on the stage's overlay, in one of a fixed number of rows,
 * and prints it to the console unless told not to. Rows are reused from the top while the line
 * number keeps counting. A label leaves by fading out or by being touched, whichever comes first.
 */
#include "toolkit/log.hpp"

#include "engine/console.hpp"
#include "toolkit/colors.hpp"
#include "toolkit/fonts.hpp"

namespace game {

Log::Log(eng::Video& video, eng::Stage& stage, eng::Transitions& transitions, const Fonts& fonts,
         const Config& config, const ScreenMetrics& screen)
    : video_(video),
      stage_(stage),
      transitions_(transitions),
      fonts_(fonts),
      config_(config),
      screen_(screen),
      slots_(config.device.isGear ? 8 : 18) {}

void Log::show(const std::string& message, const LogOptions& o) {
    float size = o.fontSize * (config_.device.isGear ? 2 : 1);
    ++slot_;
    ++line_;
    // A given position sets both the row and the line number, and later messages count on from
    // there.
    if (o.pos) slot_ = line_ = *o.pos;
    if (slot_ > slots_) slot_ = 1;

    std::string numbered = std::to_string(line_) + ") " + message;
    auto group = std::make_shared<eng::Group>();
    group->name = "log";
    eng::TextStyle style;
    style.font = Fonts::fontFile(o.fontNum);
    style.size = size;
    auto text = video_.newText(style, numbered);
    text->color = o.textColor.value_or(colors::kWhite);
    text->y = fonts_.ttfFontOffset(o.fontNum) * size;
    // The box is padded in proportion to the font: at size 10 it is 15 wider and 7.5 taller than
    // the text.
    auto bg =
        std::make_shared<eng::Rect>(text->width() + 1.5f * size, text->height() + 0.75f * size);
    bg->cornerRadius = size / 2;
    bg->fill = o.bgColor.value_or(colors::kVeryDarkBlue);
    bg->strokeWidth = 1;
    bg->strokeColor = colors::kGray;
    group->insert(bg);
    group->insert(text);
    group->x = static_cast<float>(screen_.centerX);
    // Dividing by slots_ + 1 keeps rows off both edges: with 18 rows on a height of 190, they run
    // from 10 to 180 below the top.
    group->y = static_cast<float>(screen_.screenTop + screen_.screenHeight * slot_ / (slots_ + 1));
    stage_.overlay().insert(group);

    // The touch handler is made before the transition exists, so both share this handle, which is
    // filled in once the fade starts.
    auto fade = std::make_shared<eng::TransitionHandle>();
    std::weak_ptr<eng::Group> weak = group;
    group->onTouch = [this, weak, fade](const eng::TouchEvent& e) {
        if (e.phase == eng::TouchPhase::kBegan) {
            // The fade is cancelled first, so that it doesn't go on working on a removed label.
            transitions_.cancel(*fade);
            if (auto g = weak.lock()) g->removeSelf();
        }
        return true;
    };
    // With a time of 0 or less the label stays until it is touched.
    if (o.time > 0) {
        eng::TransitionOptions t(o.time * 4 / 5, o.time / 5);
        t.onComplete = [weak] {
            if (auto g = weak.lock()) g->removeSelf();
        };
        *fade = transitions_.to(group, eng::TweenProps().setAlpha(0), t);
    }
    if (!o.dontPrint) eng::consoleLine(numbered);
}

}  // namespace game
