// The root of everything on screen, in four layers (bottom to top): the scenes, the overlay
// (popups, toasts), the system layer (native alerts) and the adverts (a phone's full-screen advert
// views, which cover its alerts too). Touches enter here.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/display.hpp"
#include "engine/input.hpp"

namespace eng {

// One visible object as automation sees it.
struct ObjectInfo {
    std::string kind;
    std::string name;
    std::string text;    // texts and buttons
    float x = 0, y = 0;  // top-left of the content bounds
    float width = 0, height = 0;
    float alpha = 1;  // effective: multiplied down the tree
};

class Stage {
  public:
    Stage();

    Group& root() { return *root_; }
    Group& scenes() { return *scenes_; }
    Group& overlay() { return *overlay_; }
    Group& system() { return *system_; }
    Group& adverts() { return *adverts_; }
    // A full-screen advert is up: it takes every key, as a phone's advert view does.
    bool advertShowing() const { return adverts_->numChildren() > 0; }

    // The topmost object under the finger first, then on down until a listener returns true.
    // While an object holds the focus it alone gets the touches. Returns true when consumed.
    bool dispatchTouch(const TouchEvent& event);
    // The wheel goes to the topmost object under the point that takes it, whatever the focus.
    bool dispatchWheel(const WheelEvent& event);

    // Null clears. A focus object that leaves the stage loses the focus.
    void setFocus(const ObjectPtr& obj);
    ObjectPtr focus() const;

    // Objects under a content point, topmost first (what dispatchTouch would try, listeners or
    // not).
    std::vector<ObjectPtr> hitList(float x, float y) const;

    // Every visible object in drawing order (topmost last); groups come before their children.
    std::vector<ObjectInfo> describeVisible() const;

    // True when obj is in this stage's tree.
    bool contains(const DisplayObject& obj) const;

  private:
    std::shared_ptr<Group> root_, scenes_, overlay_, system_, adverts_;
    WeakObject focus_;
};

}  // namespace eng
