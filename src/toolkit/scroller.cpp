/*
 * Builds clipped panels and moves a content group inside them by drag, fling or tween. Touches on
 * the background rectangle go to handleTouch, which shifts the group directly during a drag and
 * hands the release to scrollY. The offset scrolledY is 0 at the top and grows as the content
 * moves up, with the group at origY - scrolledY. While a tween runs only the group moves; the
 * offset catches up when the tween completes or is killed.
 */
#include "toolkit/scroller.hpp"

#include <algorithm>
#include <cmath>

#include "toolkit/colors.hpp"

namespace game {

Scroller::Scroller(eng::Transitions& transitions, const eng::Clock& clock,
                   const ScreenMetrics& screen)
    : transitions_(transitions), clock_(clock), dragThreshold_(0.025904 * screen.pixelsPerInch) {}

std::shared_ptr<ScrollPanel> Scroller::newPanel(eng::Group* parent, const ScrollerOptions& o) {
    std::shared_ptr<ScrollPanel> panel(new ScrollPanel(*this));
    panel->name = "scroller";
    panel->bottomMargin = o.bottomMargin;
    panel->bgColor = o.bgColor.value_or(colors::kBlack);
    panel->bgAlpha = o.bgAlpha;
    panel->setClip(0, 0, o.width, o.height);
    panel->bg_ = std::make_shared<eng::Rect>(o.width, o.height);
    panel->bg_->anchorX = panel->bg_->anchorY = 0;
    panel->bg_->fill = panel->bgColor;
    panel->bg_->alpha = o.bgAlpha;
    panel->bg_->isHitTestable = true;
    panel->insert(panel->bg_);
    panel->group = std::make_shared<eng::Group>();
    panel->origY = panel->group->y;
    panel->insert(panel->group);
    // The content's height is measured from the panel's top edge.
    auto marker = std::make_shared<eng::Rect>(2, 2);
    marker->isVisible = false;
    panel->group->insert(marker);
    // The panel owns the rectangle and the rectangle owns this handler, so a shared pointer here
    // would form a cycle and the panel would never be freed.
    std::weak_ptr<ScrollPanel> weak = panel;
    panel->bg_->onTouch = [weak](const eng::TouchEvent& e) {
        auto p = weak.lock();
        return p && p->handleTouch(e);
    };
    if (parent) parent->insert(panel);
    return panel;
}

void ScrollPanel::add(const eng::ObjectPtr& obj, float x, float y) {
    obj->x = x;
    obj->y = y;
    group->insert(obj);
    float contentHeight = group->localBounds().height();
    // Content 600 high in a 400 high panel with a margin of 20 gives 600 - 400 + 20 + 1 = 221.
    // Content that fits gives 0, so a clamped scroll then ends at the top.
    maxScrollY = std::max(0.0f, contentHeight - clipHeight + bottomMargin + 1);
}

void ScrollPanel::scrollY(float target, bool clamp, double timeMs) {
    eng::Easing easing = eng::easing::outQuart;
    // A target beyond either end is pulled back to that end and gets the easing that overshoots
    // before it settles.
    if (clamp && target < 0) {
        target = 0;
        easing = eng::easing::outBack;
    } else if (clamp && target > maxScrollY) {
        target = maxScrollY;
        easing = eng::easing::outBack;
    }
    auto& transitions = owner_.transitions_;
    // The old tween must go first, or two tweens would write the group's position at once.
    transitions.cancel(anim_);
    animTarget_.reset();
    if (timeMs <= 0) {
        group->y = origY - target;
        scrolledY = target;
        return;
    }
    animTarget_ = target;
    eng::TransitionOptions t(timeMs, 0, easing);
    std::weak_ptr<eng::DisplayObject> weak = shared_from_this();
    t.onComplete = [this, weak, target] {
        // The weak reference is tested before any member is touched, because the panel may be gone
        // when the tween completes.
        if (weak.expired()) return;
        scrolledY = target;
        animTarget_.reset();
    };
    anim_ = transitions.to(group, eng::TweenProps().setY(origY - target), t);
}

void ScrollPanel::killScrollY(bool jump) {
    if (!animTarget_) return;
    owner_.transitions_.cancel(anim_);
    if (jump) group->y = origY - *animTarget_;
    // The offset is recomputed from where the group stands, since the tween did not update it.
    // With origY 0 and the group at -130 it becomes 130.
    scrolledY = origY - group->y;
    animTarget_.reset();
}

bool ScrollPanel::vertical(float x, float y) const {
    float dy = std::fabs(y - ys_.front());
    float dx = std::fabs(x - xs_.front());
    // Distances run from the first point of the touch. A sideways drift of 10 needs more than 20
    // of vertical travel to count as scrolling.
    return dy > owner_.dragThreshold() && (dx == 0 || dy > 2 * dx);
}

bool ScrollPanel::handleTouch(const eng::TouchEvent& e) {
    double now = owner_.clock_.nowMs();
    switch (e.phase) {
        case eng::TouchPhase::kBegan:
            xs_ = {e.x};
            ys_ = {e.y};
            ts_ = {now};
            // Stops a running scroll where it stands, so the drag starts from the offset the
            // player sees.
            killScrollY(false);
            return false;
        case eng::TouchPhase::kMoved: {
            // A move can arrive with no recorded start; it then becomes the start.
            if (ys_.empty()) {
                xs_ = {e.x};
                ys_ = {e.y};
                ts_ = {now};
                return false;
            }
            float previousY = ys_.back();
            xs_.push_back(e.x);
            ys_.push_back(e.y);
            ts_.push_back(now);
            if (vertical(e.x, e.y)) {
                // A finger going up from 300 to 290 adds 10 to the offset. Nothing is clamped
                // here, so a drag can pull the content past its ends until the release.
                scrolledY += previousY - e.y;
                group->y = origY - scrolledY;
            }
            return false;
        }
        case eng::TouchPhase::kEnded:
        case eng::TouchPhase::kCancelled:
            if (!ys_.empty()) {
                xs_.push_back(e.x);
                ys_.push_back(e.y);
                ts_.push_back(now);
                if (vertical(e.x, e.y)) {
                    size_t last = ys_.size() - 1;
                    // Speed is taken over the last five intervals at the most, so an earlier slow
                    // part of a long drag does not count.
                    size_t back = last >= 5 ? last - 5 : 0;
                    double span = ts_[last] - ts_[back];
                    if (span > 0) {
                        // Moving from 300 to 200 in 100 ms is a speed of 1 per ms, which carries
                        // the content 300 further before clamping.
                        double speed = (ys_[back] - ys_[last]) / span;
                        scrollY(scrolledY + static_cast<float>(speed * 300), true, 1000);
                    }
                } else {
                    // A release that is not a vertical drag still clamps the offset, at once and
                    // without a tween.
                    scrollY(scrolledY, true, 0);
                }
            }
            xs_.clear();
            ys_.clear();
            ts_.clear();
            return true;
    }
    return false;
}

}  // namespace game
