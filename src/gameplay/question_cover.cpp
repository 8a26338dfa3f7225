/*
 * Builds a cover of touchable splotches and counts each scratch against a fixed total. lay and
 * restore fill the group and set the meter from scratched_. Touches then arrive in two ways,
 * directly on a splotch or through the stroke pad, which adds points along a fast stroke. Both end
 * in onSplotchTouched, where a scratch wears the splotch, moves the meter and can run it out; once
 * meterOut_ is set, touches no longer scratch.
 */
#include "gameplay/question_cover.hpp"

#include <cmath>
#include <utility>

#include "gameplay/scratch_meter.hpp"
#include "setup/screen.hpp"
#include "state/progress.hpp"
#include "toolkit/sounds.hpp"
#include "toolkit/utils_random.hpp"
#include "toolkit/widgets.hpp"

namespace game {

namespace {

constexpr float kSplotchGoneAlpha = 0.02f;

}  // namespace

QuestionCover::QuestionCover(Widgets& widgets, UtilsRandom& random, const ScreenMetrics& screen,
                             eng::Scope& scope, std::shared_ptr<ScratchMeter> meter,
                             std::function<bool()> scratchable)
    : widgets_(widgets),
      random_(random),
      screen_(screen),
      scope_(scope),
      meter_(std::move(meter)),
      scratchable_(std::move(scratchable)) {
    name = "cover";
}

void QuestionCover::lay(float centreX, float centreY) {
    // Cells are 242 / 18 = 13.4 units wide and splotches 22, so neighbours overlap. The group
    // should be empty beforehand, since old splotches are not removed here while the count starts
    // again from zero.
    const float cell = kPictureSize / kGrid;
    const float left = centreX - kPictureSize / 2;
    const float top = centreY - kPictureSize / 2;
    for (int row = 0; row < kGrid; ++row) {
        for (int col = 0; col < kGrid; ++col) {
            addSplotch(left + (float(col) + 0.5f) * cell, top + (float(row) + 0.5f) * cell,
                       float(random_.random(360) - 1), 1);
        }
    }
    scratched_ = 0;
    showOnMeter();
}

void QuestionCover::restore(const std::vector<SavedSplotch>& marks) {
    for (const SavedSplotch& s : marks)
        addSplotch(float(s.x), float(s.y), float(s.rotation), float(s.alpha));
    // Splotches absent from the marks count as scratched: 200 marks out of 324 give 124 scratches
    // and 61.7 percent covered.
    scratched_ = kTotalScratchSteps - int(marks.size()) * kScratchLayers;
    showOnMeter();
}

void QuestionCover::showOnMeter() {
    meter_->setPercentage(percentCovered());
    // Set without sound or pop, so a cover restored at half or less starts with the meter already
    // out.
    meterOut_ = percentCovered() <= kMeterEmptyAt;
}

void QuestionCover::addSplotch(float x, float y, float rotation, float alpha) {
    auto splotch = widgets_.image("images/white_splotch_22.png", kSplotchSize, kSplotchSize);
    splotch->name = "splotch";
    splotch->x = x;
    splotch->y = y;
    splotch->rotation = rotation;
    splotch->alpha = alpha;
    // The handler is stored in the splotch itself, so capturing the shared pointer would make the
    // splotch own itself and never be freed.
    eng::DisplayObject* raw = splotch.get();
    splotch->onTouch = [this, raw](const eng::TouchEvent& event) {
        onSplotchTouched(*raw, event);
        return false;  // every splotch under the finger gets the same touch
    };
    insert(splotch);
}

void QuestionCover::uncover() {
    for (const auto& splotch : children()) splotch->onTouch = nullptr;
    removeAll();
    scratched_ = kTotalScratchSteps;
}

double QuestionCover::percentCovered() const {
    return 100.0 * double(kTotalScratchSteps - scratched_) / double(kTotalScratchSteps);
}

void QuestionCover::onSplotchTouched(eng::DisplayObject& splotch, const eng::TouchEvent& event) {
    if (!scratchable_()) return;
    if (event.phase != eng::TouchPhase::kBegan && event.phase != eng::TouchPhase::kMoved) return;
    // An empty meter answers only the start of a touch, so a drag does not repeat the sound and
    // the pop.
    if (meterOut_) {
        if (event.phase == eng::TouchPhase::kBegan) {
            widgets_.sounds().play("scratch_meter_out");
            meter_->pop(scope_);
        }
        return;
    }
    widgets_.sounds().play("scratch");
    splotch.alpha -= 1.0f / kScratchLayers;
    ++scratched_;
    const double covered = percentCovered();
    meter_->setPercentage(covered);
    // On a fresh grid the 162nd of 324 scratches gives exactly 50 and empties the meter; the
    // splotch that did it still wears away below.
    if (covered <= kMeterEmptyAt) {
        widgets_.sounds().play("scratch_meter_out");
        meter_->pop(scope_);
        meterOut_ = true;
    }
    if (splotch.alpha <= kSplotchGoneAlpha) {
        splotch.onTouch = nullptr;
        splotch.removeSelf();
    }
}

// A mouse reports a quick stroke at far fewer points than a finger on glass; the pad scratches
// along the line from the touch's last point, as if the finger had been seen every few units.
eng::ObjectPtr QuestionCover::makeStrokePad() {
    // The cover must already be held by a shared_ptr, or shared_from_this below fails, so this
    // cannot be called from the constructor.
    auto pad = std::make_shared<eng::Rect>(float(screen_.screenWidth), float(screen_.screenHeight));
    pad->name = "stroke pad";
    pad->anchorX = pad->anchorY = 0;
    pad->x = float(screen_.screenLeft);
    pad->y = float(screen_.screenTop);
    pad->isVisible = false;
    pad->isHitTestable = true;
    // The pad may outlive the cover while a touch it holds ends.
    std::weak_ptr<QuestionCover> cover =
        std::static_pointer_cast<QuestionCover>(shared_from_this());
    pad->onTouch = [cover](const eng::TouchEvent& event) {
        auto alive = cover.lock();
        if (alive && event.phase == eng::TouchPhase::kMoved) alive->scratchAlong(event);
        return false;
    };
    return pad;
}

void QuestionCover::scratchAlong(const eng::TouchEvent& event) {
    const float dx = event.x - event.xPrevious, dy = event.y - event.yPrevious;
    // A stroke of 12 units gives 3 steps and so 2 added points, 4 and 8 units along. At 5 units or
    // less the loop adds none, which also keeps a move of zero length from dividing by zero.
    const int steps = int(std::ceil(std::hypot(dx, dy) / kStrokeSpacing));
    // Both ends are left out: the last point was scratched by its own event, this one comes next.
    for (int i = 1; i < steps; ++i) {
        eng::TouchEvent at = event;
        at.x = event.xPrevious + dx * float(i) / float(steps);
        at.y = event.yPrevious + dy * float(i) / float(steps);
        scratchAt(at);
    }
}

void QuestionCover::scratchAt(const eng::TouchEvent& event) {
    // A copy: a scratched splotch leaves the cover.
    const std::vector<eng::ObjectPtr> splotches = children();
    for (const eng::ObjectPtr& splotch : splotches) {
        // In the splotch's own coordinates the bounds test follows its rotation. The parent test
        // skips a splotch that has left the cover since the copy was made.
        const eng::Point p = splotch->contentToLocal(event.x, event.y);
        if (splotch->parent() && splotch->localBounds().contains(p.x, p.y))
            onSplotchTouched(*splotch, event);
    }
}

}  // namespace game
