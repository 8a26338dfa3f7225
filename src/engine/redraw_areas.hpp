// Where a cached group's picture must be drawn again: every object it draws is written down with
// its drawn properties and its box in pixels, and compared with the walk before. An object that
// came, went, changed or changed places with another marks its old and new boxes.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/display.hpp"

namespace eng {

// The pixels an object may touch when drawn under that content-to-pixel map (a leaf; rounded
// boxes' masks, embossing and smoothed edges included).
Bounds drawnPixels(const DisplayObject& leaf, const Affine& toPixels, float pixelScale);

class RedrawAreas {
  public:
    // Beyond this many separate areas they are drawn again as one.
    static constexpr size_t kMostAreas = 8;

    // Walks the group's drawing (its own map and opacity given) and returns the areas, in whole
    // pixels inside `screen`, that differ from the walk before; all of `screen` after forget().
    const std::vector<Bounds>& update(const Group& group, const Affine& toPixels, float alpha,
                                      float pixelScale, const Bounds& screen);
    void forget() { whole_ = true; }
    // A box to draw again at the next update whether or not anything there changes; it is merged
    // with that update's areas, so boxes asked for while drawing do not pile up frame on frame.
    void drawAgain(const Bounds& box) { again_.push_back(box); }
    // The box around everything drawn, as of the last update.
    const Bounds& extent() const { return extent_; }

  private:
    struct Drawn {
        uint64_t signature;
        Bounds box;
        size_t index;
    };
    std::unordered_map<const DisplayObject*, Drawn> last_, next_;
    // Pictures stay alive until the next walk, so a new one cannot take an old one's address.
    std::vector<std::shared_ptr<Texture>> held_, nextHeld_;
    std::vector<Bounds> areas_, again_;
    Bounds extent_;
    bool anyDrawn_ = false;
    bool whole_ = true;
    float pixelScale_ = 1;
    size_t lastMatched_ = 0;  // the old place of the last object found again, in drawing order

    void walk(const Group& group, const Affine& m, float alpha, const Bounds& clip);
    void leaf(const DisplayObject& obj, const Affine& m, float alpha, const Bounds& clip);
    void mark(const Bounds& box);
    void mergeAreas(const Bounds& screen);
};

}  // namespace eng
