// The scratch meter: a coloured bar seen through a window that slides as the cover is scratched
// away, and pops when the scratching runs out.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/display.hpp"
#include "engine/scope.hpp"

namespace game {

class Widgets;

class ScratchMeter : public eng::Group {
  public:
    static constexpr float kWidth = 206.5f, kHeight = 25;

    explicit ScratchMeter(Widgets& widgets);

    double percent = 100;
    std::shared_ptr<eng::Image> bar;
    std::shared_ptr<eng::Image> frame;
    // The bar is seen through a window that slides left as the percentage falls; null when the
    // mask picture is missing, and the bar then shows whole.
    std::shared_ptr<eng::Group> maskedBar;

    // The window's horizontal offset for a percentage: 0 at 100 (the whole bar), -202 at 50 (an
    // empty bar), -404 at 0.
    static float maskOffsetFor(double percent);
    float maskX() const { return maskX_; }

    void setPercentage(double p);
    void pop(eng::Scope& scope);
    void destroy();

  private:
    Widgets& widgets_;
    float maskX_ = 0;
    float windowWidth_ = 0, windowHeight_ = 0;
};

}  // namespace game
