/*
 * Draws a tree of display objects through an SDL renderer, redrawing only the changed areas of
 * cached groups. paint() walks the tree through draw(), which combines transforms and alpha on the
 * way down; the leaves end in drawTexture() or fillPlain(). A cached group goes to drawCached(),
 * which asks its RedrawAreas what changed and draws the children again clipped to each area, on a
 * canvas or straight on the screen. The walk shares clip_, clipping_, area_ and unfilled_: code
 * that narrows the clip must put it back, and black is laid under an area unless its first leaf
 * covers it. Pictures drawn resized or turned come from the turn cache when it has them.
 */
#include "engine/sdl/painter.hpp"

#include <algorithm>
#include <cmath>

#include "engine/hash_bits.hpp"
#include "engine/redraw_areas.hpp"
#include "engine/sdl/shapes.hpp"

namespace eng::sdl {

namespace {

constexpr float kDegreesPerRadian = 57.2957795f;

Uint8 channel(float v) {
    // Rounded, not cut: 0.5 becomes 127.5 and so 128. Values outside 0 to 1 are clamped first, as
    // they would wrap in a Uint8.
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

SDL_BlendMode sdlBlend(BlendMode blend) {
    return blend == BlendMode::kAdd ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

SDL_Rect pixelRect(const Bounds& b) {
    const int x0 = static_cast<int>(std::lround(b.xMin)),
              y0 = static_cast<int>(std::lround(b.yMin));
    const int x1 = static_cast<int>(std::lround(b.xMax)),
              y1 = static_cast<int>(std::lround(b.yMax));
    // The edges are rounded and the size follows from them, so boxes that share an edge share it
    // in pixels too: 0.4 to 10.6 becomes 0 to 11. An inside-out box gets size 0.
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The software renderer cuts rectangles to whole pixels by truncation; rounding them here keeps
// float noise (43.99999) from losing a pixel. Unturned: edges rounded, so neighbours meet.
SDL_FRect edgesRounded(float x, float y, float w, float h) {
    const float x0 = std::round(x), y0 = std::round(y);
    return {x0, y0, std::round(x + w) - x0, std::round(y + h) - y0};
}

// A picture kept at its drawn size lands on whole pixels one wider or narrower than it, by
// where its edges fall: it is copied at its own size there rather than stretched by a pixel.
SDL_FRect onPixels(float x, float y, float w, float h, int ownW, int ownH) {
    SDL_FRect dst = edgesRounded(x, y, w, h);
    // A picture 100 wide asked for at x 10.4 and width 100.3 has edges rounding to 10 and 111,
    // which would stretch it to 101. Centred instead, it starts at round(10.55) = 11 and stays 100
    // wide. Both sides must be within a pixel for this.
    if (std::fabs(w - ownW) <= 1 && std::fabs(h - ownH) <= 1) {
        dst.x = std::round(x + (w - ownW) / 2);
        dst.y = std::round(y + (h - ownH) / 2);
        dst.w = static_cast<float>(ownW);
        dst.h = static_cast<float>(ownH);
    }
    return dst;
}

// Where an unturned picture over a local box lands, sx and sy pixels a unit.
SDL_FRect unturnedPlace(const Texture& picture, const Affine& m, const Bounds& box, float sx,
                        float sy) {
    // Used for drawing and by coversArea() alike, so the test for covering speaks of the very
    // pixels that get drawn.
    return onPixels(m.tx + box.xMin * sx, m.ty + box.yMin * sy, box.width() * sx, box.height() * sy,
                    picture.pixelWidth(), picture.pixelHeight());
}

bool contains(const SDL_FRect& outer, const SDL_Rect& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && outer.x + outer.w >= inner.x + inner.w &&
           outer.y + outer.h >= inner.y + inner.h;
}

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

void modulate(SDL_Texture* texture, const Color& tint, float alpha, BlendMode blend) {
    // SDL remembers these settings on the texture, and one texture may serve many objects, so they
    // are set again before each copy.
    SDL_SetTextureColorMod(texture, channel(tint.r), channel(tint.g), channel(tint.b));
    SDL_SetTextureAlphaMod(texture, channel(tint.a * alpha));
    SDL_SetTextureBlendMode(texture, sdlBlend(blend));
}

uint64_t colourBits(const Color& c) {
    return mixHash(mixHash(mixHash(floatBits(c.r), floatBits(c.g)), floatBits(c.b)),
                   floatBits(c.a));
}

Bounds boundsOf(const SDL_Rect& r) {
    return {float(r.x), float(r.y), float(r.x + r.w), float(r.y + r.h)};
}

}  // namespace

// A cached group's picture and what it showed when last drawn.
class CachedCanvas : public CachedPicture {
  public:
    // canvas null: the picture is the screen, w x h pixels.
    CachedCanvas(std::shared_ptr<SdlTexture> canvas, uint64_t epoch, int w, int h)
        : canvas(std::move(canvas)), epoch(epoch), w(w), h(h) {}
    // Null when the picture is the screen itself.
    std::shared_ptr<SdlTexture> canvas;
    // The painter's canvasEpoch_ when this was made; keptPicture() makes a new one when the two
    // differ.
    uint64_t epoch;
    int w, h;
    // Lives with the picture it describes, so a new canvas never inherits the record of an old
    // one.
    RedrawAreas areas;
};

std::shared_ptr<Texture> Painter::mask(float w, float h, float radius, float stroke, int pad,
                                       const Color& colour) {
    // Packed as 0xRRGGBB. The colour's alpha goes into the mask separately, which is why
    // drawRect() draws masks untinted.
    const Uint32 rgb =
        Uint32(channel(colour.r)) << 16 | Uint32(channel(colour.g)) << 8 | channel(colour.b);
    SDL_Surface* surface = roundedBoxMask(w, h, radius, stroke, pad, rgb, colour.a);
    std::shared_ptr<Texture> made = textures_.upload(surface);
    SDL_FreeSurface(surface);
    return made;
}

void Painter::drawTexture(const Texture& picture, const Affine& m, const Bounds& box,
                          const Color& tint, float alpha, BlendMode blend) {
    auto* texture = static_cast<SDL_Texture*>(picture.native(renderer_));
    // The pixel lengths of one unit along the local x and y axes. With either at zero there is
    // nothing to draw.
    const float sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
    if (!texture || sx <= 0 || sy <= 0) return;
    const float angle = std::atan2(m.b, m.a) * kDegreesPerRadian;
    const bool mirrored = m.determinant() < 0;
    const float w = box.width() * sx, h = box.height() * sy;
    // Below a hundredth of a degree a side 1000 pixels long drifts by less than 0.2 pixel, so the
    // picture is treated as unturned. A mirrored one goes the turning way even at angle 0.
    if (!mirrored && std::fabs(angle) < 0.01f) {
        const SDL_FRect dst = unturnedPlace(picture, m, box, sx, sy);
        // Nothing is lost in the casts: the place is already in whole pixels.
        const int dw = static_cast<int>(dst.w), dh = static_cast<int>(dst.h);
        // Our texture (native() answered), so it is an SdlTexture.
        const SdlTexture* drawn = &static_cast<const SdlTexture&>(picture);
        // Declared outside the if because it owns the texture that drawn may point to until the
        // blit.
        TurnCache::Turned resized;
        if (dw != picture.pixelWidth() || dh != picture.pixelHeight()) {
            // Kept at this size from its second draw on, like a turn (a text shrunk to fit).
            resized = turns_.get(*drawn, {dw, dh, 0, 0, 0, false});
            if (resized.texture && resized.texture->native(renderer_))
                drawn = resized.texture.get();
        }
        const bool own = drawn->pixelWidth() == dw && drawn->pixelHeight() == dh;
        ++(own ? stats_.copies : stats_.scaled);
        // When this returns true the pixels are already blended, or lie wholly outside the clip,
        // so there is nothing left to blit.
        if (!own && resampleInto(*drawn, dst, tint, alpha, blend)) {
            ++stats_.resampled;
            return;
        }
        if (!own) drawAgainWhenKept(*drawn);
        blit(*drawn, dst, tint, alpha, blend);
        return;
    }
    // A mirrored map is a rotation of the picture flipped upside down.
    const float above = mirrored ? box.yMax * sy : -box.yMin * sy;
    // Whole sizes and pivots let float noise still find the same cached turn. A box from -50 to 50
    // at 2 pixels a unit gives w 200 and pivotX 100, the distance from the picture's left edge to
    // the local origin.
    const Turn turn{static_cast<int>(std::lround(w)),
                    static_cast<int>(std::lround(h)),
                    static_cast<int>(std::lround(-box.xMin * sx)),
                    static_cast<int>(std::lround(above)),
                    angle,
                    mirrored};
    // With the pivot on a whole pixel the turned copy is laid down pixel for pixel.
    const float pivotX = std::round(m.tx), pivotY = std::round(m.ty);
    const TurnCache::Turned turned = turns_.get(static_cast<const SdlTexture&>(picture), turn);
    if (turned.texture && turned.texture->native(renderer_)) {
        // left and top are the turned copy's offset from the pivot, and its own size is used, so
        // it is not stretched.
        const SDL_FRect dst{pivotX + turned.left, pivotY + turned.top,
                            static_cast<float>(turned.texture->pixelWidth()),
                            static_cast<float>(turned.texture->pixelHeight())};
        ++stats_.copies;
        blit(*turned.texture, dst, tint, alpha, blend);
        return;
    }
    // No turned copy to use: the renderer turns the picture itself this time.
    ++stats_.turned;
    drawAgainWhenKept(static_cast<const SdlTexture&>(picture));
    const SDL_FPoint centre{static_cast<float>(turn.pivotX), static_cast<float>(turn.pivotY)};
    // Placed so that centre, which SDL measures from the rectangle's corner, falls on the pivot.
    const SDL_FRect dst{pivotX - centre.x, pivotY - centre.y, static_cast<float>(turn.w),
                        static_cast<float>(turn.h)};
    modulate(texture, tint, alpha, blend);
    SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, angle, &centre,
                      mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
}

void Painter::blit(const SdlTexture& picture, const SDL_FRect& dst, const Color& tint, float alpha,
                   BlendMode blend) {
    // Callers have already checked that native() answers for this picture; it is not tested again
    // here.
    auto* texture = static_cast<SDL_Texture*>(picture.native(renderer_));
    // Must come before the opaque case below, since it sets the blend mode too.
    modulate(texture, tint, alpha, blend);
    // Blending an opaque picture changes nothing but costs a pass over every pixel.
    if (picture.opaque() && blend == BlendMode::kNormal && channel(tint.a * alpha) == 255)
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
}

// Blends the picture at its new size into the pixels being composed, in place of the renderer's
// stretch. False means nothing was drawn and the caller must blit; alpha is handled here, but
// colour tints and additive blending are left to the renderer.
bool Painter::resampleInto(const SdlTexture& picture, const SDL_FRect& dst, const Color& tint,
                           float alpha, BlendMode blend) {
    if (!composing_ || !textures_.software() || blend != BlendMode::kNormal || tint.r != 1 ||
        tint.g != 1 || tint.b != 1)
        return false;
    if (!picture.premultiplied()) {
        // Drawn at another size once (a step of a transition): the renderer's stretch is cheaper
        // than reading the picture back.
        if (picture.drawnScaled() < 2) return false;
        // Stored on the picture, so the slow read back is done once and later draws reuse it. If
        // it fails, the renderer draws the picture.
        picture.keepPremultiplied(readBack(picture));
        if (!picture.premultiplied()) return false;
    }
    const SDL_Rect to{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                      static_cast<int>(dst.h)};
    SDL_Rect area;
    // Wholly outside the clip counts as drawn. clip_ is current here, because composing_ is set
    // only while an area is being redrawn.
    if (!SDL_IntersectRect(&to, &clip_, &area)) return true;
    if (!composing_->canvas) {
        // Straight into the screen's pixels, once what the renderer was asked to draw is there.
        SDL_RenderFlush(renderer_);
        auto* pixels = static_cast<uint32_t*>(screen_->pixels);
        // SDL counts a row in bytes, blendScaled() in pixels of four bytes.
        const int pitch = screen_->pitch / 4;
        blendScaled(*picture.premultiplied(), to, tint.a * alpha, area,
                    pixels + size_t(area.y) * size_t(pitch) + size_t(area.x), pitch);
        return true;
    }
    auto* canvas = static_cast<SDL_Texture*>(composing_->canvas->native(renderer_));
    // A member rather than a local, so its memory is reused from one picture to the next.
    resampled_.resize(size_t(area.w) * size_t(area.h));
    const int pitch = area.w * 4;
    // A canvas has no pixels to write to directly: what lies under the area is read, blended over
    // in memory and written back. If reading or writing fails, the caller falls back to the
    // renderer.
    if (SDL_RenderReadPixels(renderer_, &area, textures_.format(), resampled_.data(), pitch) != 0)
        return false;
    blendScaled(*picture.premultiplied(), to, tint.a * alpha, area, resampled_.data(), area.w);
    return SDL_UpdateTexture(canvas, &area, resampled_.data(), pitch) == 0;
}

std::unique_ptr<PremultipliedPicture> Painter::readBack(const SdlTexture& picture) {
    const int w = picture.pixelWidth(), h = picture.pixelHeight();
    std::shared_ptr<SdlTexture> copy = textures_.canvas(w, h);
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, textures_.format());
    std::unique_ptr<PremultipliedPicture> made;
    if (copy && pixels) {
        auto* texture = static_cast<SDL_Texture*>(picture.native(renderer_));
        // This can run in the middle of composing a group, so the target in use is noted here and
        // set again below.
        SDL_Texture* back = SDL_GetRenderTarget(renderer_);
        SDL_SetRenderTarget(renderer_, static_cast<SDL_Texture*>(copy->native(renderer_)));
        // Neutral settings, so the pixels come out as the picture holds them. They stay on the
        // texture until the next draw sets its own.
        modulate(texture, {1, 1, 1, 1}, 1, BlendMode::kNormal);
        // Copies alpha as it is instead of blending the picture with whatever the new canvas
        // holds.
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        if (SDL_RenderCopy(renderer_, texture, nullptr, nullptr) == 0 &&
            SDL_RenderReadPixels(renderer_, nullptr, pixels->format->format, pixels->pixels,
                                 pixels->pitch) == 0)
            made = std::make_unique<PremultipliedPicture>(pixels);
        // A new target forgets the clip.
        SDL_SetRenderTarget(renderer_, back);
        SDL_RenderSetClipRect(renderer_, clipping_ ? &clip_ : nullptr);
    }
    SDL_FreeSurface(pixels);
    // A picture that could not be prepared is reported as null, the same as a failed read.
    if (made && !made->ok()) made.reset();
    return made;
}

// Drawn by the renderer's own turning or stretching: drawn again next frame from the copy kept by
// then, as an uncached group's second frame is.
void Painter::drawAgainWhenKept(const SdlTexture& picture) {
    // leafBox_ belongs to the leaf being drawn: composing always clips, and draw() sets the box
    // for a leaf whenever it clips. Outside composing there is no record of areas to add to.
    if (composing_ && picture.pixels())
        composing_->areas.drawAgain(intersect(leafBox_, boundsOf(clip_)));
}

// screen may be null: a cached root then gets a canvas like other cached groups instead of being
// kept on the screen.
Painter::Painter(TextureFactory& textures, FontCache& fonts, SDL_Surface* screen)
    : renderer_(textures.renderer()),
      screen_(screen),
      textures_(textures),
      fonts_(fonts),
      turns_(textures) {}

void Painter::clear() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    stats_ = {};
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Also forgets the group kept on the screen, so the next paint() draws it in full rather than
    // trusting pixels that are gone.
    clearScreen(w, h);
}

void Painter::paint(Group& root, const Affine& contentToPixels, float pixelScale) {
    pixelScale_ = pixelScale;
    stats_ = {};
    clipping_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // With a cached root the screen is not cleared yet: last frame's pixels may be the kept
    // picture, and clearing would force a full redraw.
    keptRoot_ = root.cached ? &root : nullptr;
    screenDrawn_ = false;
    if (!keptRoot_) clearScreen(w, h);
    draw(root, contentToPixels, 1);
    // Reached with nothing drawn when a cached root is invisible or fully transparent; the old
    // frame must not stay up.
    if (!screenDrawn_) clearScreen(w, h);
}

void Painter::clearScreen(int w, int h) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    stats_.cleared += long(w) * h;
    screenDrawn_ = true;
    // The kept picture was these pixels, so keptPicture() must not take it as current any more.
    onScreen_ = nullptr;
}

void Painter::draw(const DisplayObject& obj, const Affine& parentToPixels, float parentAlpha) {
    if (!obj.isVisible) return;
    // Alpha multiplies down the tree: 0.5 inside 0.5 draws at 0.25, and a group at 0 skips its
    // whole subtree.
    const float alpha = parentAlpha * obj.alpha;
    if (alpha <= 0) return;
    const Affine m = parentToPixels * obj.localTransform();
    // Only leaves are tested here; a group is always entered and its children are tested one by
    // one.
    if (clipping_ && obj.type() != Kind::kGroup) {
        // Left out where it would draw nothing: most of a cached picture is not drawn again.
        leafBox_ = drawnPixels(obj, m, pixelScale_);
        if (!leafBox_.overlaps(boundsOf(clip_))) return;
    }
    // Comes after the test above, so a leaf outside the clip does not use up the one chance to
    // cover the area.
    if (unfilled_ && obj.type() != Kind::kGroup) fillUnlessCovered(obj, m, alpha);
    switch (obj.type()) {
        case Kind::kGroup:
            drawGroup(static_cast<const Group&>(obj), m, alpha);
            break;
        case Kind::kImage:
            drawImage(static_cast<const Image&>(obj), m, alpha);
            break;
        case Kind::kRect:
            drawRect(static_cast<const Rect&>(obj), m, alpha);
            break;
        case Kind::kText:
            drawText(static_cast<const Text&>(obj), m, alpha);
            break;
    }
}

void Painter::drawGroup(const Group& group, const Affine& m, float alpha) {
    // A cached group inside one being composed is drawn as a plain group, so there is only ever
    // one picture in progress and one composing_.
    if (group.cached && !composing_)
        drawCached(group, m, alpha);
    else
        drawChildren(group, m, alpha);
}

// Returns the group's picture if it can still be drawn on, or else a new one. The group owns it;
// the pointer is good until cachedPicture is replaced. Null means no canvas could be made.
CachedCanvas* Painter::keptPicture(const Group& group, int w, int h) {
    auto* cached = dynamic_cast<CachedCanvas*>(group.cachedPicture.get());
    const bool onScreen = &group == keptRoot_ && screen_ && screen_->w == w && screen_->h == h;
    // On the screen the picture is valid only while this group was the last thing kept there; on a
    // canvas, only while its texture still exists. Size and epoch must match in both cases.
    if (cached && cached->epoch == canvasEpoch_ && cached->w == w && cached->h == h &&
        (onScreen ? !cached->canvas && onScreen_ == cached
                  : cached->canvas && cached->canvas->native(renderer_)))
        return cached;
    std::shared_ptr<SdlTexture> canvas = onScreen ? nullptr : textures_.canvas(w, h);
    if (!onScreen && !canvas) return nullptr;
    auto made = std::make_shared<CachedCanvas>(std::move(canvas), canvasEpoch_, w, h);
    cached = made.get();
    group.cachedPicture = std::move(made);
    return cached;
}

void Painter::drawCached(const Group& group, const Affine& m, float alpha) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    CachedCanvas* cached = keptPicture(group, w, h);
    if (!cached) {
        // paint() put off clearing for a cached root, so it is done here before the children are
        // drawn the plain way.
        if (&group == keptRoot_) clearScreen(w, h);
        return drawChildren(group, m, alpha);
    }
    const std::vector<Bounds> areas =
        cached->areas.update(group, m, alpha, pixelScale_, {0, 0, float(w), float(h)});
    auto* picture =
        cached->canvas ? static_cast<SDL_Texture*>(cached->canvas->native(renderer_)) : nullptr;
    if (!areas.empty()) {
        const bool wasClipping = clipping_;
        const SDL_Rect outer = clip_;
        // A null picture makes the screen itself the target.
        SDL_SetRenderTarget(renderer_, picture);
        composing_ = cached;
        clipping_ = true;
        for (const Bounds& area : areas) {
            clip_ = pixelRect(area);
            if (clip_.w <= 0 || clip_.h <= 0) continue;
            SDL_RenderSetClipRect(renderer_, &clip_);
            // area_ keeps the whole area while clipping groups narrow clip_, so fillArea() and
            // coversArea() can tell the two apart.
            area_ = clip_;
            unfilled_ = true;
            drawChildren(group, m, alpha);
            // No leaf reached this area, for instance because an object left it: it is painted
            // black to wipe out what was there.
            if (unfilled_) fillArea();
            stats_.redrawn += long(clip_.w) * clip_.h;
        }
        composing_ = nullptr;
        SDL_SetRenderTarget(renderer_, nullptr);
        clip_ = outer;
        clipping_ = wasClipping;
        // Set again only after the target is back, since changing targets drops the clip.
        SDL_RenderSetClipRect(renderer_, wasClipping ? &clip_ : nullptr);
    }
    if (!picture) {
        // The screen is the picture: it shows it already.
        onScreen_ = cached;
        // Tells paint() that the screen is complete, so it does not clear it at the end. This
        // holds when no area needed redrawing too.
        screenDrawn_ = true;
        return;
    }
    show(group, picture, pixelRect(cached->areas.extent()), w, h);
}

void Painter::show(const Group& group, SDL_Texture* picture, const SDL_Rect& shown, int w, int h) {
    // The part shown replaces only its own rectangle; when that is not the whole screen, the last
    // frame would remain around it. Other groups are drawn over what is already there and must not
    // clear.
    if (&group == keptRoot_ && !sameRect(shown, {0, 0, w, h})) clearScreen(w, h);
    // Canvas and screen have the same size and origin, so one rectangle serves as source and
    // destination.
    if (shown.w > 0 && shown.h > 0) SDL_RenderCopy(renderer_, picture, &shown, &shown);
    if (&group == keptRoot_) screenDrawn_ = true;
}

void Painter::fillUnlessCovered(const DisplayObject& leaf, const Affine& m, float alpha) {
    // Only the first leaf is asked. Filling under a later one would paint over what was drawn
    // before it.
    unfilled_ = false;
    if (!coversArea(leaf, m, alpha)) fillArea();
}

// An opaque picture drawn unturned at its own size, at full opacity, over the whole area (not
// cut by a clipping group inside it) leaves nothing of the black under it.
bool Painter::coversArea(const DisplayObject& leaf, const Affine& m, float alpha) const {
    // A clip smaller than the area means a clipping group would cut the picture, leaving part of
    // the area uncovered.
    if (leaf.type() != Kind::kImage || !sameRect(clip_, area_)) return false;
    const auto& image = static_cast<const Image&>(leaf);
    const Texture* texture = image.texture().get();
    if (!texture || !texture->native(renderer_) || m.b != 0 || m.c != 0 || m.a <= 0 || m.d <= 0)
        return false;
    const auto& picture = static_cast<const SdlTexture&>(*texture);
    if (!picture.opaque() || image.blend != BlendMode::kNormal ||
        channel(image.fill.a * alpha) != 255)
        return false;
    // b and c are exactly 0 and a and d positive, so a and d are the same scales drawTexture()
    // works out, and the place is the same.
    const SDL_FRect dst = unturnedPlace(picture, m, image.localBounds(), m.a, m.d);
    // A resized picture is not counted as covering, even if it is large enough.
    return dst.w == float(picture.pixelWidth()) && dst.h == float(picture.pixelHeight()) &&
           contains(dst, area_);
}

void Painter::fillArea() {
    unfilled_ = false;
    // Inside a clipping group the fill would be cut to that group's box, so the clip is opened to
    // the whole area and narrowed again afterwards.
    const bool cut = !sameRect(clip_, area_);
    if (cut) SDL_RenderSetClipRect(renderer_, &area_);
    // Overwrites the old pixels outright instead of blending with them.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderFillRect(renderer_, &area_);
    if (cut) SDL_RenderSetClipRect(renderer_, &clip_);
    stats_.cleared += long(area_.w) * area_.h;
}

void Painter::drawChildren(const Group& group, const Affine& m, float alpha) {
    const bool wasClipping = clipping_;
    const SDL_Rect outer = clip_;
    if (group.clip) {
        // A turned clip is approximated by the box around it.
        SDL_Rect inner = pixelRect(mapBox(m, group.clipBounds()));
        // Leaves before clip_ or the renderer is changed, so there is nothing to restore on this
        // path.
        if (wasClipping && !SDL_IntersectRect(&inner, &outer, &inner)) return;
        if (inner.w <= 0 || inner.h <= 0) return;
        clip_ = inner;
        clipping_ = true;
        SDL_RenderSetClipRect(renderer_, &clip_);
    }
    // Children are drawn in list order, each over the ones before it.
    for (const ObjectPtr& child : group.children()) draw(*child, m, alpha);
    if (group.clip) {
        clip_ = outer;
        clipping_ = wasClipping;
        SDL_RenderSetClipRect(renderer_, wasClipping ? &clip_ : nullptr);
    }
}

void Painter::drawImage(const Image& image, const Affine& m, float alpha) {
    if (image.texture())
        drawTexture(*image.texture(), m, image.localBounds(), image.fill, alpha, image.blend);
}

void Painter::drawText(const Text& text, const Affine& m, float alpha) {
    const int px = FontCache::pixelSize(text.style(), pixelScale_);
    // Covers the text's glyph version and its pixel size. Colour and alpha are left out because
    // they are applied when the texture is drawn.
    const uint64_t key = mixHash(text.glyphVersion(), static_cast<uint64_t>(px));
    RenderCache& cache = text.renderCache;
    if (cache.key != key) {
        cache.texture = glyphsFor(text, px);
        // Stored even when the texture came out null, so a text with nothing to show is not
        // rendered again each frame.
        cache.key = key;
    }
    if (!cache.texture) return;
    const Texture& glyphs = *cache.texture;
    const Bounds box = text.localBounds();
    if (text.embossed) {
        // Both copies are drawn before the text, shifted by one content unit: the highlight down
        // and right, the shadow up and left. Only their edges show around the text on top.
        const Bounds below{box.xMin + 1, box.yMin + 1, box.xMax + 1, box.yMax + 1};
        const Bounds above{box.xMin - 1, box.yMin - 1, box.xMax - 1, box.yMax - 1};
        drawTexture(glyphs, m, below, text.highlight, alpha, BlendMode::kNormal);
        drawTexture(glyphs, m, above, text.shadow, alpha, BlendMode::kNormal);
    }
    drawTexture(glyphs, m, box, text.color, alpha, BlendMode::kNormal);
}

std::shared_ptr<Texture> Painter::glyphsFor(const Text& text, int pixelSize) {
    const TextStyle& style = text.style();
    // Holds what the glyph picture depends on, so texts that agree in all of it share one texture,
    // even in different colours. The wrap width is taken in whole pixels.
    const std::string key = style.font + '\n' + std::to_string(pixelSize) + '\n' +
                            std::to_string(std::lround(style.wrapWidth * pixelScale_)) + '\n' +
                            std::to_string(static_cast<int>(style.align)) + '\n' + text.text();
    // The map holds weak references: a texture lives only as long as some text's renderCache keeps
    // it.
    if (auto shared = glyphs_[key].lock()) return shared;
    SDL_Surface* surface = fonts_.render(style, text.text(), pixelScale_);
    std::shared_ptr<Texture> made = textures_.upload(surface);
    SDL_FreeSurface(surface);
    glyphs_[key] = made;
    // Expired entries are swept only once the map has grown well past the last sweep: with 100
    // left then, the next comes at 265. That spreads the cost of walking the map over many new
    // texts.
    if (glyphs_.size() > 2 * glyphsAfterSweep_ + 64) {
        for (auto it = glyphs_.begin(); it != glyphs_.end();)
            it = it->second.expired() ? glyphs_.erase(it) : std::next(it);
        glyphsAfterSweep_ = glyphs_.size();
    }
    return made;
}

void Painter::fillPlain(const Rect& rect, const Affine& m, float alpha) {
    const Color& c = rect.fill;
    const Uint8 r = channel(c.r), g = channel(c.g), b = channel(c.b), a = channel(c.a * alpha);
    SDL_SetRenderDrawBlendMode(renderer_, sdlBlend(rect.blend));
    const Bounds box = rect.localBounds();
    if (m.b == 0 && m.c == 0) {
        const Point p0 = m.apply(box.xMin, box.yMin), p1 = m.apply(box.xMax, box.yMax);
        // A negative scale swaps the two mapped corners, so the smaller coordinate and the
        // absolute size are taken.
        const SDL_FRect dst = edgesRounded(std::min(p0.x, p1.x), std::min(p0.y, p1.y),
                                           std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y));
        SDL_SetRenderDrawColor(renderer_, r, g, b, a);
        SDL_RenderFillRectF(renderer_, &dst);
        return;
    }
    // In order around the box, so that 0, 1, 2 and 0, 2, 3 below are two triangles sharing the
    // diagonal from 0 to 2.
    const Point corners[4] = {m.apply(box.xMin, box.yMin), m.apply(box.xMax, box.yMin),
                              m.apply(box.xMax, box.yMax), m.apply(box.xMin, box.yMax)};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {{corners[i].x, corners[i].y}, {r, g, b, a}, {0, 0}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, nullptr, v, 4, indices, 6);
}

void Painter::drawRect(const Rect& rect, const Affine& m, float alpha) {
    if (rect.cornerRadius <= 0 && rect.strokeWidth <= 0) {
        if (rect.fill.a > 0) fillPlain(rect, m, alpha);
        return;
    }
    // Masks are drawn at the device scale and in their colours, so an animated scale does not
    // redraw them (a new colour does).
    const float s = pixelScale_;
    const float w = rect.width() * s, h = rect.height() * s;
    const float radius = rect.cornerRadius * s, stroke = rect.strokeWidth * s;
    // Half the stroke lies outside the rectangle's edge, and one pixel more is left around it: a
    // stroke of 3 gives 2 + 1 = 3.
    const int pad = static_cast<int>(std::ceil(stroke / 2)) + 1;
    RenderCache& cache = rect.renderCache;
    const uint64_t shape =
        mixHash(mixHash(mixHash(floatBits(w), floatBits(h)), floatBits(radius)), floatBits(stroke));
    // alpha is not part of the key: it is applied when drawing, so a fading rectangle keeps its
    // masks.
    const uint64_t key =
        mixHash(mixHash(shape, colourBits(rect.fill)), colourBits(rect.strokeColor));
    if (cache.key != key) {
        cache.texture = nullptr;
        if (rect.fill.a > 0) cache.texture = mask(w, h, radius, 0, pad, rect.fill);
        // Fill and stroke are separate masks, and either may be missing: a clear fill leaves only
        // the stroke.
        cache.second = stroke > 0 ? mask(w, h, radius, stroke, pad, rect.strokeColor) : nullptr;
        cache.key = key;
    }
    // One mask stands for both in size, as they are made with the same width, height and pad.
    const Texture* any = cache.texture ? cache.texture.get() : cache.second.get();
    if (!any) return;
    // The mask's box in local units: the rect's box grown to the mask's whole pixel size.
    const Bounds box = rect.localBounds();
    const float cx = (box.xMin + box.xMax) / 2, cy = (box.yMin + box.yMax) / 2;
    // Half the mask's size, back in local units: 84 pixels at scale 2 are 42 units, so 21 to each
    // side of the centre. Using the real pixel size avoids a stretch at the device scale.
    const float hw = any->pixelWidth() / s / 2, hh = any->pixelHeight() / s / 2;
    const Bounds maskBox{cx - hw, cy - hh, cx + hw, cy + hh};
    const Color untinted{1, 1, 1, 1};
    if (cache.texture) drawTexture(*cache.texture, m, maskBox, untinted, alpha, rect.blend);
    // After the fill, so the stroke's inner half lies over it.
    if (cache.second) drawTexture(*cache.second, m, maskBox, untinted, alpha, rect.blend);
}

}  // namespace eng::sdl
