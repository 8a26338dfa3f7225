// The display tree: groups own their children, children know their parent without owning it.
// Positions are in content units (the 320 x 480 canvas); the renderer maps them to pixels.
//
// Every object is placed in its parent by (x, y), rotation and scale. A leaf object (image, text,
// rect) has its local origin at its anchor point: anchor (0.5, 0.5) centres it on (x, y), (0, 0)
// puts its top-left corner there. A group's origin is simply its (x, y); its children are placed
// relative to it and its anchor is not used.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/transform.hpp"

namespace eng {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
};

enum class TouchPhase { kBegan, kMoved, kEnded, kCancelled };

struct TouchEvent {
    TouchPhase phase = TouchPhase::kBegan;
    float x = 0, y = 0;            // content units
    float xStart = 0, yStart = 0;  // where this touch began (the engine fills it in)
    // Where the touch's last event was, the start for a began (the engine fills it in).
    float xPrevious = 0, yPrevious = 0;
    int id = 0;
};

// Axis-aligned box in content units.
struct Bounds {
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    float width() const { return xMax - xMin; }
    float height() const { return yMax - yMin; }
    bool contains(float x, float y) const {
        return x >= xMin && x <= xMax && y >= yMin && y <= yMax;
    }
    bool overlaps(const Bounds& o) const {
        return xMin <= o.xMax && o.xMin <= xMax && yMin <= o.yMax && o.yMin <= yMax;
    }
};

// The axis-aligned box around a box after a map.
Bounds mapBox(const Affine& m, const Bounds& box);
Bounds unite(const Bounds& a, const Bounds& b);
// Empty (zero-sized) when the boxes do not meet.
Bounds intersect(const Bounds& a, const Bounds& b);

enum class BlendMode { kNormal, kAdd };

// A decoded picture owned by the renderer; the display tree only passes it around.
class Texture {
  public:
    virtual ~Texture() = default;
    virtual int pixelWidth() const = 0;
    virtual int pixelHeight() const = 0;
    // The backend's own handle when the texture belongs to that live renderer, else null.
    virtual void* native(const void* renderer) const = 0;
};

// What the renderer keeps on an object between frames (a text's glyphs, a rounded rect's
// coverage); `key` tells whether it still matches the object.
struct RenderCache {
    std::shared_ptr<Texture> texture;
    std::shared_ptr<Texture> second;  // a rect's stroke
    uint64_t key = 0;
};

// A cached group's picture, kept by the renderer between frames.
class CachedPicture {
  public:
    virtual ~CachedPicture() = default;
};

class Group;

enum class Kind { kGroup, kImage, kRect, kText };

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
  public:
    virtual ~DisplayObject() = default;
    // How the renderer draws it; subclasses of a kind draw as that kind.
    virtual Kind type() const = 0;
    // What automation calls it: "group", "image", "rect", "text", or a subclass's own name.
    virtual const char* kind() const;
    // The words automation reports for it: a text's text, a button's label; empty for the rest.
    virtual std::string describedText() const { return ""; }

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
    // The wheel turned over the object by notches (positive up); true when consumed.
    std::function<bool(float notches)> onWheel;

    Group* parent() const { return parent_; }
    // Leaves the parent; the object lives on while someone else holds it.
    void removeSelf();
    void toFront();
    void toBack();

    // Content size in the object's own units, before its scale.
    virtual float width() const { return 0; }
    virtual float height() const { return 0; }
    // Images and rects take a new size; texts and groups keep theirs (their size is measured).
    virtual void setWidth(float) {}
    virtual void setHeight(float) {}
    // Tint of images, colour of texts and fill of rects; groups have none.
    virtual void setFillColor(const Color&) {}

    // The local frame in the parent's coordinates, and in content coordinates.
    Affine localTransform() const { return Affine::place(x, y, rotation, xScale, yScale); }
    Affine contentTransform() const;
    Point localToContent(float lx, float ly) const { return contentTransform().apply(lx, ly); }
    Point contentToLocal(float cx, float cy) const;

    // The box of the content in local coordinates (leaf objects; a group's is its children's).
    virtual Bounds localBounds() const;
    // Smallest axis-aligned box around the object on the content canvas.
    Bounds contentBounds() const;
    // The same, from a known content transform of this object.
    virtual Bounds boundsUnder(const Affine& toContent) const;

  private:
    friend class Group;
    Group* parent_ = nullptr;
};

using ObjectPtr = std::shared_ptr<DisplayObject>;
using WeakObject = std::weak_ptr<DisplayObject>;

class Group : public DisplayObject {
  public:
    ~Group() override;
    Kind type() const override { return Kind::kGroup; }

    // Adds on top (or at index, 0 being the bottom); an object in another group moves here.
    void insert(const ObjectPtr& obj);
    void insert(size_t index, const ObjectPtr& obj);
    // Takes the object out; false when it is not a child.
    bool remove(const DisplayObject& obj);
    void removeAll();
    size_t numChildren() const { return children_.size(); }
    const ObjectPtr& child(size_t i) const { return children_.at(i); }
    // Walks that may call game code copy this list first (a handler may change the group).
    const std::vector<ObjectPtr>& children() const { return children_; }
    size_t indexOf(const DisplayObject& obj) const;  // numChildren() when absent

    // Children are drawn, and touched, only inside this rectangle of the group's own
    // coordinates (top-left clipX, clipY). The fields can be animated like any other.
    bool clip = false;
    float clipX = 0, clipY = 0, clipWidth = 0, clipHeight = 0;
    void setClip(float left, float top, float w, float h);
    void clearClip() { clip = false; }
    Bounds clipBounds() const { return {clipX, clipY, clipX + clipWidth, clipY + clipHeight}; }

    // Drawn into a picture of its own that is kept between frames and drawn again only where
    // something under it changed. The picture is opaque (black where nothing is drawn): it hides
    // what lies beneath the box around its contents, so it suits the stage itself or a group
    // that paints that box whole. Inside another cached group it is drawn as a plain group.
    bool cached = false;
    mutable std::shared_ptr<CachedPicture> cachedPicture;

    float width() const override { return localBounds().width(); }
    float height() const override { return localBounds().height(); }
    Bounds localBounds() const override;
    Bounds boundsUnder(const Affine& toContent) const override;

  private:
    std::vector<ObjectPtr> children_;
    void adopt(const ObjectPtr& obj);
};

class Image : public DisplayObject {
  public:
    // texture may be null (a placeholder of the given size that draws nothing).
    Image(std::string path, std::shared_ptr<Texture> texture, float width, float height);
    Kind type() const override { return Kind::kImage; }

    const std::string& path() const { return path_; }
    const std::shared_ptr<Texture>& texture() const { return texture_; }

    float width() const override { return width_; }
    float height() const override { return height_; }
    void setWidth(float w) override { width_ = w; }
    void setHeight(float h) override { height_ = h; }
    void setFillColor(const Color& c) override { fill = c; }

    Color fill;  // tint, multiplied into the picture
    BlendMode blend = BlendMode::kNormal;

  private:
    std::string path_;
    std::shared_ptr<Texture> texture_;
    float width_, height_;
};

class Rect : public DisplayObject {
  public:
    Rect(float width, float height) : width_(width), height_(height) {}
    Kind type() const override { return Kind::kRect; }

    float width() const override { return width_; }
    float height() const override { return height_; }
    void setWidth(float w) override { width_ = w; }
    void setHeight(float h) override { height_ = h; }
    void setFillColor(const Color& c) override { fill = c; }

    Color fill;
    Color strokeColor{0, 0, 0, 1};
    float strokeWidth = 0;  // content units, centred on the edge
    float cornerRadius = 0;
    BlendMode blend = BlendMode::kNormal;

    mutable RenderCache renderCache;

  private:
    float width_, height_;
};

enum class TextAlign { kLeft, kCenter, kRight };

struct TextStyle {
    std::string font;     // a font file: absolute, or relative to the resource folder
    float size = 14;      // content units
    float wrapWidth = 0;  // 0: one line; otherwise lines are broken to fit this width
    TextAlign align = TextAlign::kLeft;
};

struct TextSize {
    float width = 0, height = 0;
};

// Measures texts in content units; the renderer's font cache provides it.
class TextLayout {
  public:
    virtual ~TextLayout() = default;
    virtual TextSize measure(const TextStyle& style, const std::string& text) = 0;
};

class Text : public DisplayObject {
  public:
    // layout may be null: the text then measures as empty (and draws nothing).
    Text(std::shared_ptr<TextLayout> layout, TextStyle style, std::string text);
    Kind type() const override { return Kind::kText; }

    const std::string& text() const { return text_; }
    std::string describedText() const override { return text_; }
    void setText(const std::string& text);
    const TextStyle& style() const { return style_; }
    void setStyle(const TextStyle& style);
    void setFontSize(float size);

    float width() const override { return measured_.width; }
    float height() const override { return measured_.height; }
    void setFillColor(const Color& c) override { color = c; }

    Color color;
    // Embossed text: the highlight drawn one unit below right, the shadow one unit above left.
    bool embossed = false;
    Color highlight{1, 1, 1, 1};
    Color shadow{0, 0, 0, 1};

    // Changes whenever the glyphs change (text or style), so the renderer can cache them.
    uint64_t glyphVersion() const { return version_; }
    mutable RenderCache renderCache;

  private:
    std::shared_ptr<TextLayout> layout_;
    TextStyle style_;
    std::string text_;
    TextSize measured_;
    uint64_t version_ = 1;
    void remeasure();
};

}  // namespace eng
