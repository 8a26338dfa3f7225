/*
 * Flattens the display tree into a list of 64-bit words and compares it with the list from the
 * call before. changed() starts at the root; object() writes the shared properties and hands over
 * by kind, and group() comes back to object() for its children, so the walk is depth first. Kinds,
 * flags and lengths go in ahead of what depends on them, so a word's meaning follows from those
 * before it.
 */
#include "engine/frame_record.hpp"

#include <cstring>

#include "engine/hash_bits.hpp"

namespace eng {

namespace {
constexpr uint64_t kGroupEnd = ~uint64_t{0};  // no kind of object has this tag
}  // namespace

bool FrameRecord::changed(const Group& root) {
    next_.clear();
    nextHeld_.clear();
    object(root, 1);
    // The comparison must come before the swap, which makes the new list the old one. A first call
    // compares with an empty list, so it gives true unless the root itself is skipped.
    const bool differs = next_ != last_;
    last_.swap(next_);
    held_.swap(nextHeld_);
    return differs;
}

void FrameRecord::put(float value) {
    // Bits compare exactly, and a NaN equals itself here, so it does not make each frame look
    // changed.
    put(floatBits(value));
}

void FrameRecord::put(const Color& color) {
    put(color.r);
    put(color.g);
    put(color.b);
    put(color.a);
}

void FrameRecord::put(const std::string& text) {
    // The length goes first because the last word is padded with zeros: 10 bytes become the word
    // 10, one full word and one holding the last 2 bytes.
    put(uint64_t{text.size()});
    for (size_t at = 0; at < text.size(); at += sizeof(uint64_t)) {
        uint64_t word = 0;
        std::memcpy(&word, text.data() + at, std::min(sizeof word, text.size() - at));
        put(word);
    }
}

// The same objects the painter skips are left out: they draw nothing.
void FrameRecord::object(const DisplayObject& obj, float parentAlpha) {
    if (!obj.isVisible) return;
    // The product only decides whether the object shows. Its own alpha is what gets recorded, as a
    // group's alpha is already in the group's entry.
    const float alpha = parentAlpha * obj.alpha;
    if (alpha <= 0) return;
    put(static_cast<uint64_t>(obj.type()));
    for (float v :
         {obj.x, obj.y, obj.xScale, obj.yScale, obj.rotation, obj.alpha, obj.anchorX, obj.anchorY})
        put(v);
    switch (obj.type()) {
        case Kind::kGroup:
            group(static_cast<const Group&>(obj), alpha);
            break;
        case Kind::kImage:
            image(static_cast<const Image&>(obj));
            break;
        case Kind::kRect:
            rect(static_cast<const Rect&>(obj));
            break;
        case Kind::kText:
            text(static_cast<const Text&>(obj));
            break;
    }
}

void FrameRecord::group(const Group& group, float alpha) {
    put(uint64_t{group.clip});
    // With clipping off, a change to the clip rectangle does not count as a change.
    if (group.clip)
        for (float v : {group.clipX, group.clipY, group.clipWidth, group.clipHeight}) put(v);
    for (const ObjectPtr& child : group.children()) object(*child, alpha);
    // Where the drawn children end, so that a child moved out reads apart from its neighbours.
    put(kGroupEnd);
}

void FrameRecord::image(const Image& image) {
    put(uint64_t{reinterpret_cast<uintptr_t>(image.texture().get())});
    if (image.texture()) nextHeld_.push_back(image.texture());
    put(image.width());
    put(image.height());
    put(image.fill);
    put(static_cast<uint64_t>(image.blend));
}

void FrameRecord::rect(const Rect& rect) {
    for (float v : {rect.width(), rect.height(), rect.strokeWidth, rect.cornerRadius}) put(v);
    put(rect.fill);
    put(rect.strokeColor);
    put(static_cast<uint64_t>(rect.blend));
}

void FrameRecord::text(const Text& text) {
    const TextStyle& style = text.style();
    put(style.font);
    for (float v : {style.size, style.wrapWidth}) put(v);
    put(static_cast<uint64_t>(style.align));
    put(text.text());
    put(text.color);
    put(uint64_t{text.embossed});
    if (text.embossed) {
        put(text.highlight);
        put(text.shadow);
    }
}

}  // namespace eng
