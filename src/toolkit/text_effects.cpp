/*
 * Draws wrapped text and animates text objects through timers. Each animation holds its text
 * weakly, so a text that is gone turns the remaining ticks into no-ops, and its timers are stashed
 * in the caller's scope. Type-outs also keep a record per text object, so that a new one can stop
 * its predecessor and recover the whole text. Wrapping measures with the same style it draws with.
 */
#include "toolkit/text_effects.hpp"

#include <cctype>

#include "engine/video.hpp"
#include "toolkit/fonts.hpp"
#include "toolkit/object_identity.hpp"
#include "toolkit/sounds.hpp"

namespace game {

TextEffects::TextEffects(eng::Video& video, eng::Timers& timers, const Fonts& fonts, Sounds& sounds)
    : video_(video), timers_(timers), fonts_(fonts), sounds_(sounds) {}

void TextEffects::animatedValueChange(eng::Scope& scope, const std::shared_ptr<eng::Text>& text,
                                      double from, double to, int steps, double totalMs,
                                      std::function<std::string(double)> formatter) {
    if (!text || !formatter) return;
    text->setText(formatter(from));
    // Fewer than one step would divide by zero or run backwards, so the final value is shown at
    // once.
    if (steps < 1) {
        text->setText(formatter(to));
        return;
    }
    // The running value is shared because the callback is const and could not change a captured
    // double.
    auto value = std::make_shared<double>(from);
    std::weak_ptr<eng::Text> weak = text;
    double step = (to - from) / steps;
    scope.stash("utils.animatedValueChange" + objectIdentity(text.get()),
                timers_.performWithDelay(
                    totalMs / steps,
                    [weak, value, step, steps, to, formatter](int count) {
                        auto t = weak.lock();
                        if (!t) return;
                        *value += step;
                        // From 0 to 10 in 4 steps over 1000 ms, the text changes every 250 ms to
                        // 2.5, 5, 7.5 and then 10. The last tick formats the target itself, so
                        // rounding in the sums never shows in the end value.
                        t->setText(formatter(count >= steps ? to : *value));
                    },
                    steps));
}

double TextEffects::typeOutTextObject(eng::Scope& scope, const std::shared_ptr<eng::Text>& text,
                                      double delayMs, double intervalMs, bool withSound,
                                      std::function<void()> onComplete) {
    if (!text) return 0;
    TypeOut& state = typeOuts_[text.get()];
    // This must be read before the cancels below, which end the pending state. The map is keyed by
    // address, and the weak reference keeps a dead text's record from being taken for a new text
    // at the same address.
    bool earlierRunning = !state.object.expired() &&
                          (timers_.isPending(state.start) || timers_.isPending(state.tick));
    timers_.cancel(state.start);
    timers_.cancel(state.tick);
    // A type-out cut short still knows the whole text; the object shows only part of it.
    std::string full = earlierRunning ? state.fullText : text->text();
    state.object = text;
    state.fullText = full;
    float fullWidth = text->width();
    // The object may show only a part, so the whole text is put back briefly to measure its full
    // width.
    if (earlierRunning) {
        text->setText(full);
        fullWidth = text->width();
    }
    float x = text->x;
    text->setText("");
    // The text stays hidden and empty until the start timer fires after delayMs.
    text->isVisible = false;
    size_t count = full.size();
    std::weak_ptr<eng::Text> weak = text;
    const eng::DisplayObject* key = text.get();
    state.start = timers_.performWithDelay(delayMs, [=, &scope](int) {
        auto t = weak.lock();
        if (!t) return;
        t->isVisible = true;
        // With no characters there is no last tick to report completion, so it is reported here.
        if (count == 0) {
            if (onComplete) onComplete();
            return;
        }
        auto tick = [=](int n) {
            auto t2 = weak.lock();
            // A text taken out of its group is left alone even if something still holds it, and
            // onComplete does not run.
            if (!t2 || !t2->parent()) return;
            if (withSound && n % 2 == 0) sounds_.play("click2", 0.1);
            t2->setText(full.substr(0, static_cast<size_t>(n)));
            // Centred text would spread both ways as it grows, so x shifts to hold the left edge.
            // With a full width of 100 and 40 shown, x moves left by 30, and the edge stays at x -
            // 50.
            if (t2->anchorX == 0.5f) t2->x = x - (fullWidth - t2->width()) / 2;
            if (static_cast<size_t>(n) == count && onComplete) onComplete();
        };
        typeOuts_[key].tick = timers_.performWithDelay(intervalMs, tick, static_cast<int>(count));
        scope.stash("typeout2/" + full, typeOuts_[key].tick);
    });
    scope.stash("typeout/" + full, state.start);
    // The result covers the typing only; delayMs is not included.
    return typeOutDuration(intervalMs, count);
}

void WrappedText::setTextColor(const eng::Color& color) {
    for (const auto& child : children()) child->setFillColor(color);
}

// Builds one text object per line. A null parent leaves the group for the caller to insert.
std::shared_ptr<WrappedText> TextEffects::newTextWithWrap(eng::Group* parent,
                                                          const std::string& text, float maxWidth,
                                                          int fontNum, float fontSize,
                                                          float lineHeight, const eng::Color& color,
                                                          bool embossed, float anchorX) {
    eng::TextStyle style;
    style.font = Fonts::fontFile(fontNum);
    style.size = fontSize;
    auto group = std::make_shared<WrappedText>();
    auto measure = [&](const std::string& line) { return video_.measureText(style, line).width; };
    std::vector<std::string> lines = wrapLines(text, maxWidth, measure);
    float offset = fonts_.ttfFontOffset(fontNum) * fontSize;
    for (size_t i = 0; i < lines.size(); ++i) {
        auto line = video_.newText(style, lines[i]);
        line->color = color;
        if (embossed) {
            line->embossed = true;
            line->highlight = {0, 0, 0, 200.0f / 255};
            line->shadow = {0, 0, 0, 0};
        }
        line->anchorX = anchorX;
        line->x = 0;
        // Lines sit lineHeight apart below the font's own offset: with a height of 20 and an
        // offset of 3, at 3, 23 and 43.
        line->y = static_cast<float>(i) * lineHeight + offset;
        group->insert(line);
    }
    if (parent) parent->insert(group);
    return group;
}

// Runs of white space, line feeds included, only separate words and come out as single spaces.
// With one unit per byte and a width of 5, "aa bb cc" is tried whole at 8, shortened to "aa bb" at
// 5, and "cc" starts the next line.
std::vector<std::string> TextEffects::wrapLines(
    const std::string& text, float maxWidth,
    const std::function<float(const std::string&)>& width) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        // The cast matters: isspace is undefined for negative values, which bytes above 127 can be
        // in a signed char.
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    if (words.empty()) return {""};
    std::vector<std::string> lines;
    size_t first = 0;
    while (first < words.size()) {
        size_t last = words.size() - 1;
        std::string line;
        for (;;) {
            line = words[first];
            for (size_t i = first + 1; i <= last; ++i) line += " " + words[i];
            // Stopping at a single word, whatever its width, guarantees progress and keeps last
            // from falling below first.
            if (last == first || width(line) <= maxWidth) break;
            --last;
        }
        lines.push_back(line);
        first = last + 1;
    }
    return lines;
}

// The factors match exact intervals only: 10 characters at 25 ms give 325 ms, while 26 ms uses the
// general 1.2.
double TextEffects::typeOutDuration(double intervalMs, size_t characters) {
    double factor = 1.2;
    if (intervalMs == 25) factor = 1.3;
    if (intervalMs == 30) factor = 1.15;
    if (intervalMs == 33) factor = 1.5;
    return intervalMs * static_cast<double>(characters) * factor;
}

}  // namespace game
