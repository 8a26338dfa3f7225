/*
 * Finds the objects under a point, passes touches and wheel turns to them, and lists what is
 * visible. Both tree walks, collectHits() and describe(), carry a matrix from the parent's space
 * to content space and multiply in each object's own transform on the way down. Touches go to the
 * focus object alone when there is one, otherwise along the hit list until a handler returns true.
 * The focus is a weak reference and counts only while its object is in the tree.
 */
#include "engine/stage.hpp"

namespace eng {

namespace {

std::shared_ptr<Group> newLayer(Group& parent, const char* name) {
    auto layer = std::make_shared<Group>();
    layer->name = name;
    parent.insert(layer);
    return layer;
}

// Hidden and fully transparent objects take no touches unless they ask to.
bool touchable(const DisplayObject& obj) {
    return (obj.isVisible && obj.alpha > 0) || obj.isHitTestable;
}

bool localPointIn(const Affine& m, float x, float y, const Bounds& box) {
    // A matrix that cannot be inverted, as at scale 0, leaves no area to hit.
    if (!m.invertible()) return false;
    const Point p = m.inverse().apply(x, y);
    return box.contains(p.x, p.y);
}

// Appends the objects under (x, y) topmost first; a group follows the children that were hit.
bool collectHits(const ObjectPtr& obj, const Affine& parentToContent, float x, float y,
                 std::vector<ObjectPtr>& out) {
    if (!touchable(*obj)) return false;
    const Affine m = parentToContent * obj->localTransform();
    const auto* group = dynamic_cast<const Group*>(obj.get());
    if (!group) {
        if (!localPointIn(m, x, y, obj->localBounds())) return false;
        out.push_back(obj);
        return true;
    }
    if (group->clip && !localPointIn(m, x, y, group->clipBounds())) return false;
    bool any = false;
    const auto& kids = group->children();
    // The last child is topmost, hence the reverse order. The |= still calls collectHits() after a
    // hit, as lower children belong in the list too.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) any |= collectHits(*it, m, x, y, out);
    if (any) out.push_back(obj);
    return any;
}

void describe(const DisplayObject& obj, const Affine& parentToContent, float parentAlpha,
              const Bounds* clip, std::vector<ObjectInfo>& out) {
    if (!obj.isVisible) return;
    const Affine m = parentToContent * obj.localTransform();
    Bounds b = obj.boundsUnder(m);
    // `clip` is in content space, like b. A group wholly outside it returns here, before its
    // children are looked at.
    if (clip) {
        if (!b.overlaps(*clip)) return;
        b = intersect(b, *clip);
    }
    ObjectInfo info;
    info.kind = obj.kind();
    info.name = obj.name;
    info.text = obj.describedText();
    info.x = b.xMin;
    info.y = b.yMin;
    info.width = b.width();
    info.height = b.height();
    info.alpha = parentAlpha * obj.alpha;
    out.push_back(info);

    const auto* group = dynamic_cast<const Group*>(&obj);
    if (!group) return;
    Bounds inner;
    if (group->clip) {
        // `inner` must outlive the recursion below, as clip points to it. Nested clips are
        // intersected, so the box can only shrink.
        inner = mapBox(m, group->clipBounds());
        if (clip) inner = intersect(inner, *clip);
        clip = &inner;
    }
    for (const ObjectPtr& c : group->children()) describe(*c, m, info.alpha, clip, out);
}

}  // namespace

Stage::Stage() : root_(std::make_shared<Group>()) {
    root_->name = "root";
    // Most frames change a small part of the screen: only that part is drawn again.
    root_->cached = true;
    // The order of these calls is the stacking order, bottom first.
    scenes_ = newLayer(*root_, "scenes");
    overlay_ = newLayer(*root_, "overlay");
    system_ = newLayer(*root_, "system");
    adverts_ = newLayer(*root_, "adverts");
}

bool Stage::contains(const DisplayObject& obj) const {
    for (const DisplayObject* o = &obj; o; o = o->parent())
        if (o == root_.get()) return true;
    return false;
}

void Stage::setFocus(const ObjectPtr& obj) {
    focus_ = obj;
}

ObjectPtr Stage::focus() const {
    ObjectPtr f = focus_.lock();
    return f && contains(*f) ? f : nullptr;
}

std::vector<ObjectPtr> Stage::hitList(float x, float y) const {
    std::vector<ObjectPtr> hits;
    collectHits(root_, Affine{}, x, y, hits);
    return hits;
}

bool Stage::dispatchTouch(const TouchEvent& event) {
    if (ObjectPtr f = focus()) {
        // A copy: the handler may replace its own listener.
        auto handler = f->onTouch;
        // A focus object without a handler still keeps the touch from the others; the result is
        // then false.
        return handler && handler(event);
    }
    // Drops a focus that left the stage, so it does not return if the object is added again.
    focus_.reset();
    // The list holds shared pointers, so its objects stay alive while handlers change the tree.
    for (const ObjectPtr& obj : hitList(event.x, event.y)) {
        // An earlier handler may have removed this one from the stage.
        if (!obj->onTouch || !contains(*obj)) continue;
        auto handler = obj->onTouch;
        if (handler(event)) return true;
    }
    return false;
}

bool Stage::dispatchWheel(const WheelEvent& event) {
    for (const ObjectPtr& obj : hitList(event.x, event.y)) {
        if (!obj->onWheel || !contains(*obj)) continue;
        auto handler = obj->onWheel;
        if (handler(event.dy)) return true;
    }
    return false;
}

std::vector<ObjectInfo> Stage::describeVisible() const {
    std::vector<ObjectInfo> out;
    // Starts at the layers, so the root itself is not listed, though its transform and alpha
    // count.
    for (const ObjectPtr& layer : root_->children())
        describe(*layer, root_->localTransform(), root_->alpha, nullptr, out);
    return out;
}

}  // namespace eng
