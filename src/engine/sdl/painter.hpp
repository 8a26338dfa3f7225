// Draws the display tree in device pixels: every object's content-to-pixel map is computed here,
// and SDL gets pixel rectangles (never a logical size, which would make the software renderer
// rotate at low resolution and scale up).
#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/sdl/fonts.hpp"
#include "engine/sdl/texture.hpp"
#include "engine/sdl/turn.hpp"
#include "engine/stage.hpp"
#include "engine/video.hpp"

namespace eng::sdl {

class CachedCanvas;

class Painter {
  public:
    // screen: the pixels the renderer draws on when the engine holds them and nothing else
    // touches them between frames (the headless surface); the stage's kept picture is then the
    // screen itself, drawn again only where it changed and blended into directly. Else null.
    Painter(TextureFactory& textures, FontCache& fonts, SDL_Surface* screen);

    // Clears what the stage's kept picture does not cover and draws; the caller presents.
    // pixelScale: device pixels per content unit, at which texts and rounded shapes are
    // rasterised.
    void paint(Group& root, const Affine& contentToPixels, float pixelScale);
    // Of the last paint.
    const DrawStats& stats() const { return stats_; }
    // The renderer lost what it drew into textures: cached groups are drawn whole again.
    void forgetCached() { ++canvasEpoch_; }
    // The screen black, with nothing drawn on it.
    void clear();

  private:
    SDL_Renderer* renderer_;
    SDL_Surface* screen_;
    // The kept picture the screen shows as it is (null when something else was drawn there).
    const CachedCanvas* onScreen_ = nullptr;
    TextureFactory& textures_;
    FontCache& fonts_;
    float pixelScale_ = 1;
    DrawStats stats_;
    bool clipping_ = false;
    SDL_Rect clip_{};
    // Glyphs shared by texts that look alike (the same letter on many tiles, a rebuilt screen).
    std::map<std::string, std::weak_ptr<Texture>> glyphs_;
    size_t glyphsAfterSweep_ = 0;
    TurnCache turns_;
    // While a cached group's picture is drawn again: that picture, and the leaf being drawn's
    // pixels.
    CachedCanvas* composing_ = nullptr;
    Bounds leafBox_;
    // The area of the cached picture being drawn again, and whether it still waits for its black
    // fill (left out when the first thing drawn there is an opaque picture over all of it).
    SDL_Rect area_{};
    bool unfilled_ = false;
    // The root when it is a cached group, whose picture clears the screen only where it does not
    // cover it; and whether the screen has been drawn on.
    const Group* keptRoot_ = nullptr;
    bool screenDrawn_ = false;
    uint64_t canvasEpoch_ = 1;
    std::vector<uint32_t>
        resampled_;  // the pixels under a resampled picture, read and written back

    void draw(const DisplayObject& obj, const Affine& parentToPixels, float parentAlpha);
    void drawGroup(const Group& group, const Affine& m, float alpha);
    void drawChildren(const Group& group, const Affine& m, float alpha);
    void drawCached(const Group& group, const Affine& m, float alpha);
    // The group's kept picture, made anew when lost or of another size.
    CachedCanvas* keptPicture(const Group& group, int w, int h);
    // The kept picture's part `shown` copied to the screen, over black where it does not cover
    // the screen's w x h pixels.
    void show(const Group& group, SDL_Texture* picture, const SDL_Rect& shown, int w, int h);
    void clearScreen(int w, int h);
    // The area's black fill, unless the leaf about to be drawn first covers it with an opaque
    // picture.
    void fillUnlessCovered(const DisplayObject& leaf, const Affine& m, float alpha);
    bool coversArea(const DisplayObject& leaf, const Affine& m, float alpha) const;
    void fillArea();
    // A picture turned or resized by the renderer that is kept from its next draw on.
    void drawAgainWhenKept(const SdlTexture& picture);
    void drawImage(const Image& image, const Affine& m, float alpha);
    void drawRect(const Rect& rect, const Affine& m, float alpha);
    void drawText(const Text& text, const Affine& m, float alpha);
    std::shared_ptr<Texture> glyphsFor(const Text& text, int pixelSize);
    void fillPlain(const Rect& rect, const Affine& m, float alpha);
    // A rounded box (stroke 0) or its outline, in its colour.
    std::shared_ptr<Texture> mask(float w, float h, float radius, float stroke, int pad,
                                  const Color& colour);
    // Draws a picture over a local box under a local-to-pixel map (rotation, scale, mirroring).
    void drawTexture(const Texture& picture, const Affine& m, const Bounds& box, const Color& tint,
                     float alpha, BlendMode blend);
    void blit(const SdlTexture& picture, const SDL_FRect& dst, const Color& tint, float alpha,
              BlendMode blend);
    // Scales and blends a picture drawn at another size straight into the cached picture being
    // drawn again, from its second such draw on; false where the renderer must stretch it.
    bool resampleInto(const SdlTexture& picture, const SDL_FRect& dst, const Color& tint,
                      float alpha, BlendMode blend);
    // The picture's pixels read back from its texture, premultiplied; null when unreadable.
    std::unique_ptr<PremultipliedPicture> readBack(const SdlTexture& picture);
};

}  // namespace eng::sdl
