#include "gameplay/question_cover.hpp"

#include <utility>

#include "app.hpp"
#include "gameplay/gameplay_utils.hpp"
#include "gameplay/question_pieces.hpp"
#include "state/progress.hpp"
#include "toolkit/sounds.hpp"
#include "toolkit/utils_random.hpp"

namespace game {

namespace {

constexpr float kSplotchGoneAlpha = 0.02f;

}  // namespace

QuestionCover::QuestionCover(App& app, eng::Scope& scope, std::shared_ptr<ScratchMeter> meter,
                             std::function<bool()> scratchable)
    : app_(app), scope_(scope), meter_(std::move(meter)), scratchable_(std::move(scratchable)) {
    name = "cover";
}

void QuestionCover::lay(float centreX, float centreY) {
    const float cell = kPictureSize / kGrid;
    const float left = centreX - kPictureSize / 2;
    const float top = centreY - kPictureSize / 2;
    for (int row = 0; row < kGrid; ++row) {
        for (int col = 0; col < kGrid; ++col) {
            addSplotch(left + (float(col) + 0.5f) * cell, top + (float(row) + 0.5f) * cell,
                       float(app_.utils_random->random(360) - 1), 1);
        }
    }
    scratched_ = 0;
    showOnMeter();
}

void QuestionCover::restore(const std::vector<SavedSplotch>& marks) {
    for (const SavedSplotch& s : marks)
        addSplotch(float(s.x), float(s.y), float(s.rotation), float(s.alpha));
    scratched_ = kTotalScratchSteps - int(marks.size()) * kScratchLayers;
    showOnMeter();
}

void QuestionCover::showOnMeter() {
    meter_->setPercentage(percentCovered());
    meterOut_ = percentCovered() <= kMeterEmptyAt;
}

void QuestionCover::addSplotch(float x, float y, float rotation, float alpha) {
    auto splotch =
        question::newImage(app_, "images/white_splotch_22.png", kSplotchSize, kSplotchSize);
    splotch->name = "splotch";
    splotch->x = x;
    splotch->y = y;
    splotch->rotation = rotation;
    splotch->alpha = alpha;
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
    if (event.phase != eng::TouchPhase::Began && event.phase != eng::TouchPhase::Moved) return;
    if (meterOut_) {
        if (event.phase == eng::TouchPhase::Began) {
            app_.sounds->play("scratch_meter_out");
            meter_->pop(scope_);
        }
        return;
    }
    app_.sounds->play("scratch");
    splotch.alpha -= 1.0f / kScratchLayers;
    ++scratched_;
    const double covered = percentCovered();
    meter_->setPercentage(covered);
    if (covered <= kMeterEmptyAt) {
        app_.sounds->play("scratch_meter_out");
        meter_->pop(scope_);
        meterOut_ = true;
    }
    if (splotch.alpha <= kSplotchGoneAlpha) {
        splotch.onTouch = nullptr;
        splotch.removeSelf();
    }
}

}  // namespace game
