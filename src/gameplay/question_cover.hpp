// The cover over the question screen's photo: a grid of white splotches that a finger rubs away,
// each rub one scratch, until the scratch meter runs out at half the cover. It keeps the scratch
// count and the meter in step, and is laid afresh or restored from the saved marks.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/display.hpp"
#include "engine/scope.hpp"

namespace game {

class ScratchMeter;
class UtilsRandom;
class Widgets;
struct SavedSplotch;
struct ScreenMetrics;

class QuestionCover : public eng::Group {
  public:
    static constexpr float kPictureSize = 242;
    static constexpr float kSplotchSize = 22;
    static constexpr double kDensity = 1.66;
    static constexpr int kScratchLayers = 1;
    // 242 / 22 x 1.66 = 18.26: splotches along each side.
    static constexpr int kGrid = 18;
    static constexpr int kTotalScratchSteps = kGrid * kGrid * kScratchLayers;
    static constexpr double kMeterEmptyAt = 50;
    // Largest gap between the points of a stroke tested as touches.
    static constexpr float kStrokeSpacing = 5;

    // `scratchable` says whether a rub counts now; the meter's pops run in the scope.
    QuestionCover(Widgets& widgets, UtilsRandom& random, const ScreenMetrics& screen,
                  eng::Scope& scope, std::shared_ptr<ScratchMeter> meter,
                  std::function<bool()> scratchable);

    // A fresh grid over the picture centred there, each splotch turned at random.
    void lay(float centreX, float centreY);
    void restore(const std::vector<SavedSplotch>& marks);
    // Every splotch gone at once (a hint, or the finish); the meter is the caller's.
    void uncover();
    // An invisible sheet over the whole screen, to go just above the cover: it scratches along each
    // moved touch before the splotches under the touch's own point take it.
    eng::ObjectPtr makeStrokePad();
    // The meter out: no more scratching.
    void stopScratching() { meterOut_ = true; }

    int scratched() const { return scratched_; }
    double percentCovered() const;
    bool meterOut() const { return meterOut_; }

  private:
    Widgets& widgets_;
    UtilsRandom& random_;
    const ScreenMetrics& screen_;
    eng::Scope& scope_;
    std::shared_ptr<ScratchMeter> meter_;
    std::function<bool()> scratchable_;
    int scratched_ = 0;
    bool meterOut_ = false;

    void addSplotch(float x, float y, float rotation, float alpha);
    void showOnMeter();
    void onSplotchTouched(eng::DisplayObject& splotch, const eng::TouchEvent& event);
    // The points of a moved touch between its last one and this one, each as a touch there.
    void scratchAlong(const eng::TouchEvent& event);
    void scratchAt(const eng::TouchEvent& event);
};

}  // namespace game
