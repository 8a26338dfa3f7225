// A vertically scrolling panel: a clipped rectangle whose content the player drags and flings,
// overshooting a little at the ends. Content is placed from the panel's top-left corner.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/clock.hpp"
#include "engine/display.hpp"
#include "engine/easing.hpp"
#include "engine/transition.hpp"
#include "setup/screen.hpp"

namespace game {

class Scroller;

struct ScrollerOptions {
    float width = 300, height = 400;
    float bottomMargin = 0;
    std::optional<eng::Color> bgColor;  // black
    float bgAlpha = 1;
};

class ScrollPanel : public eng::Group {
  public:
    const char* kind() const override { return "scroller"; }

    // Puts the object's centre at panel position (x, y) and measures the content again.
    void add(const eng::ObjectPtr& obj, float x, float y);
    void scrollY(float target, bool clamp, double timeMs);
    void killScrollY(bool jump);

    float bottomMargin = 0;
    eng::Color bgColor;
    float bgAlpha = 1;
    std::shared_ptr<eng::Group> group;  // the content
    float origY = 0;
    float scrolledY = 0;
    float maxScrollY = 0;

  private:
    friend class Scroller;
    explicit ScrollPanel(Scroller& owner) : owner_(owner) {}

    Scroller& owner_;
    std::shared_ptr<eng::Rect> bg_;
    std::vector<float> xs_, ys_;
    std::vector<double> ts_;
    eng::TransitionHandle anim_;
    std::optional<float> animTarget_;

    bool handleTouch(const eng::TouchEvent& e);
    bool vertical(float x, float y) const;
};

class Scroller {
  public:
    Scroller(eng::Transitions& transitions, const eng::Clock& clock, const ScreenMetrics& screen);

    std::shared_ptr<ScrollPanel> newPanel(eng::Group* parent, const ScrollerOptions& options);

    // 0.025904 inch in content units.
    double dragThreshold() const { return dragThreshold_; }

  private:
    friend class ScrollPanel;
    eng::Transitions& transitions_;
    const eng::Clock& clock_;
    double dragThreshold_;
};

}  // namespace game
