// What the display tree would draw, written down as a list of numbers: every drawn property of
// every object that shows, in drawing order. Two frames with equal records draw the same pixels,
// so a frame whose record has not changed need not be drawn again.
//
// Writing every property down each frame, instead of marking objects changed when they are
// set, catches any change (a transition, a handler writing a field, an insert or removal) and
// costs a walk of the tree, far less than drawing it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/display.hpp"

namespace eng {

class FrameRecord {
  public:
    // Writes the tree down as it stands; true when that differs from the record before.
    bool changed(const Group& root);

  private:
    std::vector<uint64_t> last_, next_;
    // The recorded pictures stay alive until the next record, so that a new picture can never
    // take an old one's address and pass for it.
    std::vector<std::shared_ptr<Texture>> held_, nextHeld_;

    void object(const DisplayObject& obj, float parentAlpha);
    void group(const Group& group, float alpha);
    void image(const Image& image);
    void rect(const Rect& rect);
    void text(const Text& text);
    void put(uint64_t word) { next_.push_back(word); }
    void put(float value);
    void put(const Color& color);
    void put(const std::string& text);
};

}  // namespace eng
