/*
 * Finds the parts of the screen to repaint by comparing what is drawn now with what the last
 * update() saw. walk() goes down the tree in drawing order and leaf() looks each object up by its
 * address, marking old and new boxes when its signature or its place in the order changed.
 * Whatever is left unmatched has gone, and its box is marked too. mergeAreas() then turns the
 * marks into boxes that do not overlap. Each update replaces the remembered state, so it belongs
 * to one painted frame.
 */
#include "engine/redraw_areas.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/hash_bits.hpp"

namespace eng {

namespace {

// Whole pixels around a box (a box that only grazes a pixel still takes it).
Bounds outward(const Bounds& b) {
    return {std::floor(b.xMin), std::floor(b.yMin), std::ceil(b.xMax), std::ceil(b.yMax)};
}

bool empty(const Bounds& b) {
    return b.width() <= 0 || b.height() <= 0;
}

uint64_t colourHash(uint64_t h, const Color& c) {
    for (float v : {c.r, c.g, c.b, c.a}) h = mixHash(h, floatBits(v));
    return h;
}

uint64_t textHash(uint64_t h, const std::string& text) {
    return mixHash(h, std::hash<std::string>()(text));
}

// Everything that decides an object's pixels: where and how it is drawn, and what it is.
uint64_t signature(const DisplayObject& obj, const Affine& m, float alpha, const Bounds& clip) {
    // Position, alpha and clip are part of it because a moved parent or a changed clip alters the
    // pixels without touching the object itself.
    uint64_t h = static_cast<uint64_t>(obj.type()) + 1;
    for (float v : {m.a, m.b, m.c, m.d, m.tx, m.ty, alpha, obj.anchorX, obj.anchorY, obj.width(),
                    obj.height(), clip.xMin, clip.yMin, clip.xMax, clip.yMax})
        h = mixHash(h, floatBits(v));
    switch (obj.type()) {
        case Kind::kImage: {
            const auto& image = static_cast<const Image&>(obj);
            // The texture counts by address, so another texture of equal content still reads as a
            // change.
            h = mixHash(h, reinterpret_cast<uintptr_t>(image.texture().get()));
            h = mixHash(colourHash(h, image.fill), static_cast<uint64_t>(image.blend));
            break;
        }
        case Kind::kRect: {
            const auto& rect = static_cast<const Rect&>(obj);
            h = mixHash(mixHash(h, floatBits(rect.strokeWidth)), floatBits(rect.cornerRadius));
            h = colourHash(colourHash(h, rect.fill), rect.strokeColor);
            h = mixHash(h, static_cast<uint64_t>(rect.blend));
            break;
        }
        case Kind::kText: {
            const auto& text = static_cast<const Text&>(obj);
            const TextStyle& style = text.style();
            h = textHash(textHash(h, style.font), text.text());
            for (float v : {style.size, style.wrapWidth}) h = mixHash(h, floatBits(v));
            h = mixHash(h, static_cast<uint64_t>(style.align));
            h = mixHash(colourHash(h, text.color), text.embossed);
            // The two extra colours show only when embossed, so changing them on plain text causes
            // no repaint.
            if (text.embossed) h = colourHash(colourHash(h, text.highlight), text.shadow);
            break;
        }
        // walk() goes into groups instead of passing them to leaf(); their effect reaches the
        // children through matrix, alpha and clip.
        case Kind::kGroup:
            break;
    }
    return h;
}

}  // namespace

Bounds drawnPixels(const DisplayObject& leaf, const Affine& toPixels, float pixelScale) {
    Bounds local = leaf.localBounds();
    // Edges land on whole pixels and turned copies smooth theirs over one more.
    float grow = 2;
    // Half the stroke lies outside the rectangle. A stroke of 4 at a pixelScale of 2 adds 4 + 1,
    // so grow becomes 7 pixels.
    if (leaf.type() == Kind::kRect)
        grow += std::ceil(static_cast<const Rect&>(leaf).strokeWidth * pixelScale / 2) + 1;
    // Added before the mapping, so this margin scales with the text, while grow is in pixels and
    // does not.
    if (leaf.type() == Kind::kText && static_cast<const Text&>(leaf).embossed)
        local = {local.xMin - 1, local.yMin - 1, local.xMax + 1, local.yMax + 1};
    const Bounds b = mapBox(toPixels, local);
    return {b.xMin - grow, b.yMin - grow, b.xMax + grow, b.yMax + grow};
}

const std::vector<Bounds>& RedrawAreas::update(const Group& group, const Affine& toPixels,
                                               float alpha, float pixelScale,
                                               const Bounds& screen) {
    pixelScale_ = pixelScale;
    next_.clear();
    nextHeld_.clear();
    areas_.clear();
    anyDrawn_ = false;
    extent_ = {};
    lastMatched_ = 0;
    // A hidden group is not walked, so everything it drew before stays in last_ and is marked as
    // gone below.
    if (group.isVisible && alpha > 0) walk(group, toPixels, alpha, screen);
    // Must follow the walk, in which leaf() takes every object it finds again out of last_.
    for (const auto& [obj, gone] : last_) mark(gone.box);
    for (const Bounds& box : again_) mark(box);
    again_.clear();
    // Objects and textures change over together, so the next update() compares against exactly
    // what this one drew.
    last_.swap(next_);
    held_.swap(nextHeld_);
    // The walk is done even when the whole screen is due, so that the next update has something to
    // compare with. The request holds for one update.
    if (whole_) {
        areas_.assign(1, screen);
        whole_ = false;
    }
    mergeAreas(screen);
    return areas_;
}

void RedrawAreas::walk(const Group& group, const Affine& m, float alpha, const Bounds& clip) {
    Bounds inner = clip;
    if (group.clip) {
        inner = intersect(clip, outward(mapBox(m, group.clipBounds())));
        // Skipped objects are not entered in next_, so those drawn last time count as gone and
        // their old places are repainted.
        if (empty(inner)) return;
    }
    for (const ObjectPtr& child : group.children()) {
        const float a = alpha * child->alpha;
        if (!child->isVisible || a <= 0) continue;
        const Affine cm = m * child->localTransform();
        if (child->type() == Kind::kGroup)
            walk(static_cast<const Group&>(*child), cm, a, inner);
        else
            leaf(*child, cm, a, inner);
    }
}

void RedrawAreas::leaf(const DisplayObject& obj, const Affine& m, float alpha, const Bounds& clip) {
    const Bounds box = intersect(outward(drawnPixels(obj, m, pixelScale_)), clip);
    if (empty(box)) return;
    // The count of leaves entered so far serves as the place in the drawing order.
    const Drawn now{signature(obj, m, alpha, clip), box, next_.size()};
    if (obj.type() == Kind::kImage) {
        const auto& texture = static_cast<const Image&>(obj).texture();
        // Keeps the texture until the next comparison, so its address cannot pass to a new texture
        // that would then look unchanged.
        if (texture) nextHeld_.push_back(texture);
    }
    const auto old = last_.find(&obj);
    if (old == last_.end()) {
        mark(box);
    } else {
        // Drawn before something it used to be drawn after: where they overlap changed.
        if (old->second.signature != now.signature || old->second.index < lastMatched_) {
            mark(old->second.box);
            mark(box);
        }
        // Holds the highest old place met so far. If A, B, C become B, A, C, then B raises it to 1
        // and A, once at 0, is marked; C at 2 is not. Since only old places are compared, added or
        // removed objects do not upset the rest.
        lastMatched_ = std::max(lastMatched_, old->second.index);
        last_.erase(old);
    }
    next_[&obj] = now;
    // Starts from the first box, so the default extent is not joined in.
    extent_ = anyDrawn_ ? unite(extent_, box) : box;
    anyDrawn_ = true;
}

void RedrawAreas::mark(const Bounds& box) {
    // When the whole screen is due the list is replaced anyway.
    if (!whole_) areas_.push_back(box);
}

void RedrawAreas::mergeAreas(const Bounds& screen) {
    std::vector<Bounds> merged;
    for (const Bounds& area : areas_) {
        Bounds box = intersect(outward(area), screen);
        if (empty(box)) continue;
        // Whatever it meets is taken in, and the grown box tried again.
        for (bool grew = true; grew;) {
            // Taking in one box may make the grown one meet another already passed, so the search
            // starts over; each round removes an entry, so it ends. With 0 to 10 and 20 to 30
            // kept, a box from 8 to 22 swallows both and becomes 0 to 30.
            grew = false;
            for (size_t i = 0; i < merged.size(); ++i) {
                if (!merged[i].overlaps(box)) continue;
                box = unite(box, merged[i]);
                merged.erase(merged.begin() + static_cast<std::ptrdiff_t>(i));
                grew = true;
                break;
            }
        }
        merged.push_back(box);
    }
    // Past the limit one box around them all is used, which repaints more than needed but misses
    // nothing.
    if (merged.size() > kMostAreas) {
        Bounds all = merged.front();
        for (const Bounds& box : merged) all = unite(all, box);
        merged.assign(1, all);
    }
    areas_.swap(merged);
}

}  // namespace eng
