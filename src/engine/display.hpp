// The display tree: groups own their children, children know their parent without owning it.
// Positions are in content units (the 320 x 480 canvas); the renderer maps them to pixels.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct TouchEvent {
    TouchPhase phase = TouchPhase::Began;
    float x = 0, y = 0;            // content units
    float xStart = 0, yStart = 0;  // where this touch began
    int id = 0;
};

class Group;

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
  public:
    virtual ~DisplayObject() = default;
    virtual const char* kind() const = 0;

    // Animated by transitions; (x, y) is the anchor point in the parent's coordinates.
    float x = 0, y = 0;
    float xScale = 1, yScale = 1;
    float rotation = 0;  // degrees, clockwise
    float alpha = 1;
    float anchorX = 0.5f, anchorY = 0.5f;
    bool isVisible = true;
    bool isHitTestable = false;  // receive touches even when invisible or fully transparent
    std::string name;            // for automation and debugging

    // Returns true when the touch is consumed.
    std::function<bool(const TouchEvent&)> onTouch;

    Group* parent() const { return parent_; }
    void removeSelf();

  private:
    friend class Group;
    Group* parent_ = nullptr;
};

using ObjectPtr = std::shared_ptr<DisplayObject>;
using WeakObject = std::weak_ptr<DisplayObject>;

}  // namespace eng
