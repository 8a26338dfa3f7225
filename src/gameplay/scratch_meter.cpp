/*
 * Builds the meter as two stacked pictures, the coloured bar below and its frame on top, and shows
 * the level by moving a clip rectangle over a bar that stays still. Without the mask picture the
 * bar goes straight into the meter and the level is kept only as numbers.
 */
#include "gameplay/scratch_meter.hpp"

#include "engine/console.hpp"
#include "engine/engine.hpp"
#include "engine/graphics.hpp"
#include "toolkit/widgets.hpp"

namespace game {

ScratchMeter::ScratchMeter(Widgets& widgets) : widgets_(widgets) {
    bar = widgets_.image("images/scratch_meter_colors_413x50.png", kWidth, kHeight);
    // The mask picture is white where the bar shows, inside a black border of 3 units on every
    // side; its white window is what slides.
    auto mask = widgets_.engine().video().newImage("images/scratch_meter_mask_208x28.png",
                                                   eng::Area::kResources);
    if (mask) {
        windowWidth_ = mask->width() - 6;
        windowHeight_ = mask->height() - 6;
        maskedBar = std::make_shared<eng::Group>();
        maskedBar->insert(bar);
        insert(maskedBar);
    } else {
        eng::consoleLine("gameplay: no scratch meter mask; the bar shows unmasked");
        insert(bar);
    }
    frame = widgets_.image("images/scratch_meter_frame_413x50.png", kWidth, kHeight);
    insert(frame);
    // Needs maskedBar and the window's size from above; it gives the masked group its first clip.
    setPercentage(100);
}

float ScratchMeter::maskOffsetFor(double p) {
    // Each point is worth 4.04 units: 75 gives -202 + 202 * 25 / 50 = -101.
    return float(-202 + 202 * (p - 50) / 50);
}

void ScratchMeter::setPercentage(double p) {
    percent = p;
    maskX_ = maskOffsetFor(p);
    if (maskedBar)
        maskedBar->setClip(maskX_ - windowWidth_ / 2, -windowHeight_ / 2, windowWidth_,
                           windowHeight_);
}

void ScratchMeter::pop(eng::Scope& scope) {
    widgets_.pop(scope, shared_from_this(), "scratchMeter grow", "scratchMeter shrink");
}

void ScratchMeter::destroy() {
    removeAll();
    removeSelf();
}

}  // namespace game
