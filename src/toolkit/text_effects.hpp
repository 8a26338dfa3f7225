// Texts that wrap to a width, type out letter by letter or roll from one number to another.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/display.hpp"
#include "engine/scope.hpp"
#include "engine/timer.hpp"

namespace eng {
class Video;
}

namespace game {

class Fonts;
class Sounds;

// A group of word-wrapped lines that can be recoloured together.
class WrappedText : public eng::Group {
  public:
    void setTextColor(const eng::Color& color);
};

class TextEffects {
  public:
    TextEffects(eng::Video& video, eng::Timers& timers, const Fonts& fonts, Sounds& sounds);

    std::shared_ptr<WrappedText> newTextWithWrap(eng::Group* parent, const std::string& text,
                                                 float maxWidth, int fontNum, float fontSize,
                                                 float lineHeight, const eng::Color& color,
                                                 bool embossed, float anchorX = 0.5f);

    // Both run in the scope, under names of their own.
    void animatedValueChange(eng::Scope& scope, const std::shared_ptr<eng::Text>& text, double from,
                             double to, int steps, double totalMs,
                             std::function<std::string(double)> formatter);
    // Returns the expected duration in ms.
    double typeOutTextObject(eng::Scope& scope, const std::shared_ptr<eng::Text>& text,
                             double delayMs, double intervalMs, bool withSound,
                             std::function<void()> onComplete = nullptr);

    // The lines of a word-wrapped text: each line tries all remaining words and drops the last
    // until it fits (a single word too wide stands alone). No words give one empty line.
    static std::vector<std::string> wrapLines(
        const std::string& text, float maxWidth,
        const std::function<float(const std::string&)>& width);
    // How long a type-out takes, with the slack each interval needs in practice.
    static double typeOutDuration(double intervalMs, size_t characters);

  private:
    eng::Video& video_;
    eng::Timers& timers_;
    const Fonts& fonts_;
    Sounds& sounds_;
    struct TypeOut {
        eng::WeakObject object;
        std::string fullText;
        eng::TimerHandle start, tick;
    };
    std::map<const eng::DisplayObject*, TypeOut> typeOuts_;
};

}  // namespace game
