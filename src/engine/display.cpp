/*
 * Keeps the display tree consistent and answers where things lie in it. Transforms are gathered by
 * walking up the parents, while bounds are gathered by walking down through the children with the
 * transform built so far. Each child is held by its group's list and points back with a raw
 * parent_, so code that changes one side must change the other. Texts store their measured size
 * and count a version that tells the renderer when glyphs are stale.
 */
#include "engine/display.hpp"

#include <algorithm>

namespace eng {

// All four corners are needed because rotation can make a different one the extreme: a 2 by 1 box
// turned 90 degrees comes out 1 by 2. Starting from a corner, not from a zero box, keeps the
// origin out of the result.
Bounds mapBox(const Affine& m, const Bounds& box) {
    const Point corners[4] = {m.apply(box.xMin, box.yMin), m.apply(box.xMax, box.yMin),
                              m.apply(box.xMin, box.yMax), m.apply(box.xMax, box.yMax)};
    Bounds out{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const Point& p : corners) {
        out.xMin = std::min(out.xMin, p.x);
        out.yMin = std::min(out.yMin, p.y);
        out.xMax = std::max(out.xMax, p.x);
        out.yMax = std::max(out.yMax, p.y);
    }
    return out;
}

Bounds unite(const Bounds& a, const Bounds& b) {
    return {std::min(a.xMin, b.xMin), std::min(a.yMin, b.yMin), std::max(a.xMax, b.xMax),
            std::max(a.yMax, b.yMax)};
}

Bounds intersect(const Bounds& a, const Bounds& b) {
    Bounds out{std::max(a.xMin, b.xMin), std::max(a.yMin, b.yMin), std::min(a.xMax, b.xMax),
               std::min(a.yMax, b.yMax)};
    // Spans 0..10 and 20..30 give xMin 20 and xMax 10; raising xMax to 20 makes the width 0, not
    // -10.
    out.xMax = std::max(out.xMax, out.xMin);
    out.yMax = std::max(out.yMax, out.yMin);
    return out;
}

const char* DisplayObject::kind() const {
    switch (type()) {
        case Kind::kGroup:
            return "group";
        case Kind::kImage:
            return "image";
        case Kind::kRect:
            return "rect";
        case Kind::kText:
            return "text";
    }
    return "object";
}

// If the parent held the last reference, the object is destroyed before this returns.
void DisplayObject::removeSelf() {
    if (parent_) parent_->remove(*this);
}

void DisplayObject::toFront() {
    if (!parent_) return;
    Group* group = parent_;
    // Needs an owning shared_ptr, which the parent's list guarantees.
    ObjectPtr self = shared_from_this();
    group->insert(self);
}

void DisplayObject::toBack() {
    if (!parent_) return;
    Group* group = parent_;
    ObjectPtr self = shared_from_this();
    group->insert(0, self);
}

Affine DisplayObject::contentTransform() const {
    Affine m = localTransform();
    // Each parent's transform goes on the left, so the object's own is applied first and the
    // outermost group's last.
    for (const Group* g = parent_; g; g = g->parent_) m = g->localTransform() * m;
    return m;
}

Point DisplayObject::contentToLocal(float cx, float cy) const {
    const Affine m = contentTransform();
    // A scale of 0, for example, cannot be undone; (0, 0) is the answer then.
    if (!m.invertible()) return {0, 0};
    return m.inverse().apply(cx, cy);
}

// A 100 by 40 object gives -50, -20, 50, 20 with its anchor at the centre, and 0, 0, 100, 40 with
// anchor (0, 0).
Bounds DisplayObject::localBounds() const {
    const float w = width(), h = height();
    return {-anchorX * w, -anchorY * h, (1 - anchorX) * w, (1 - anchorY) * h};
}

Bounds DisplayObject::contentBounds() const {
    return boundsUnder(contentTransform());
}

Bounds DisplayObject::boundsUnder(const Affine& toContent) const {
    return mapBox(toContent, localBounds());
}

// Children held elsewhere outlive the group, and their raw parent_ would dangle.
Group::~Group() {
    for (const ObjectPtr& c : children_) c->parent_ = nullptr;
}

// The caller must hold its own reference, since remove() may drop the last other one, and must
// then add obj to children_.
void Group::adopt(const ObjectPtr& obj) {
    if (obj->parent_) obj->parent_->remove(*obj);
    obj->parent_ = this;
}

void Group::insert(const ObjectPtr& obj) {
    insert(children_.size(), obj);
}

void Group::insert(size_t index, const ObjectPtr& obj) {
    if (!obj || obj.get() == this) return;
    // Keep obj alive while it leaves its old place (it may be this group's only reference).
    ObjectPtr keep = obj;
    adopt(keep);
    // Clamped after adopt(), which shortens the list when obj was already here: moving one of
    // three children to the front asks for index 3, but only 2 is left.
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), keep);
}

bool Group::remove(const DisplayObject& obj) {
    const size_t i = indexOf(obj);
    if (i == children_.size()) return false;
    ObjectPtr keep = children_[i];  // destroyed, if at all, after the list is consistent again
    keep->parent_ = nullptr;
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
    return true;
}

void Group::removeAll() {
    std::vector<ObjectPtr> old;
    // The list is empty before children are destroyed with old, so their destructors do not see it
    // half cleared.
    old.swap(children_);
    for (const ObjectPtr& c : old) c->parent_ = nullptr;
}

size_t Group::indexOf(const DisplayObject& obj) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == &obj) return i;
    return children_.size();
}

void Group::setClip(float left, float top, float w, float h) {
    clip = true;
    clipX = left;
    clipY = top;
    clipWidth = w;
    clipHeight = h;
}

Bounds Group::localBounds() const {
    return boundsUnder(Affine{});
}

// Carries the combined transform down, so leaf boxes are mapped once, straight into the target
// space. Children that are not visible count too.
Bounds Group::boundsUnder(const Affine& toContent) const {
    bool any = false;
    Bounds out;
    for (const ObjectPtr& c : children_) {
        const Bounds b = c->boundsUnder(toContent * c->localTransform());
        // The first box replaces the default, which would otherwise pull (0, 0) into the union.
        out = any ? unite(out, b) : b;
        any = true;
    }
    if (!any) {
        // An empty group is a zero-sized box at its own origin.
        const Point o = toContent.apply(0, 0);
        return {o.x, o.y, o.x, o.y};
    }
    if (clip) out = intersect(out, mapBox(toContent, clipBounds()));
    return out;
}

Image::Image(std::string path, std::shared_ptr<Texture> texture, float width, float height)
    : path_(std::move(path)), texture_(std::move(texture)), width_(width), height_(height) {}

Text::Text(std::shared_ptr<TextLayout> layout, TextStyle style, std::string text)
    : layout_(std::move(layout)), style_(std::move(style)), text_(std::move(text)) {
    remeasure();
}

void Text::setText(const std::string& text) {
    // Unchanged text keeps its version, and with it the renderer's cached glyphs; setStyle() and
    // setFontSize() have no such shortcut.
    if (text == text_) return;
    text_ = text;
    remeasure();
}

void Text::setStyle(const TextStyle& style) {
    style_ = style;
    remeasure();
}

void Text::setFontSize(float size) {
    style_.size = size;
    remeasure();
}

// Must follow a change of text or style, or width(), height() and glyphVersion() would describe
// the old glyphs.
void Text::remeasure() {
    ++version_;
    measured_ = layout_ ? layout_->measure(style_, text_) : TextSize{};
}

}  // namespace eng
