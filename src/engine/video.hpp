// The window (or, headless, an off-screen surface): input from it, the drawing of the stage into
// it, and screenshots.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/graphics.hpp"
#include "engine/input.hpp"
#include "engine/stage.hpp"

namespace eng {

// A window's inner size and the top-left corner of its frame on the desktop, in screen points;
// also a display's usable area.
struct WindowPlace {
    int x = 0, y = 0, width = 0, height = 0;
};

// The smallest window a player can still play in.
constexpr int kMinWindowWidth = 160, kMinWindowHeight = 240;

// The wanted place moved and shrunk to lie whole on the display nearest its centre (the one
// holding it, when one does). Without displays it is kept as it is.
WindowPlace keptOnScreen(const WindowPlace& wanted, const std::vector<WindowPlace>& displays);

struct VideoOptions {
    bool headless = false;
    float headlessScale = 2;  // pixels per content unit: 640 x 960
    // A headless screen of another shape (0: 320 x 480 times headlessScale); the content is
    // letterboxed into it as on a phone with that screen.
    int headlessWidth = 0, headlessHeight = 0;
    std::string resourceDir;
    std::string documentsDir;
    // The temporary folder: pictures far larger than they are drawn are kept there at their drawn
    // size between runs; empty: nowhere.
    std::string temporaryDir;
    std::string title = "Glimmerlo";
    // Where the window opens (kept on a visible screen); absent: centred at a size that fits.
    std::optional<WindowPlace> place;
};

// How the window shows the content canvas.
struct WindowMetrics {
    float contentWidth = 320, contentHeight = 480;
    // The visible screen's top-left in content units: negative when the window shows margin
    // beyond the 320 x 480 area.
    float originX = 0, originY = 0;
    int pixelWidth = 0, pixelHeight = 0;
    float scale = 1;  // device pixels per content unit
};

// The content fitted whole and centred into a screen of that many pixels.
WindowMetrics letterbox(int pixelWidth, int pixelHeight);
// Content units to device pixels for those metrics.
Affine contentToPixels(const WindowMetrics& m);

// What the last drawn frame asked of the renderer.
struct DrawStats {
    int copies = 0;     // pictures, texts and shapes copied at their own pixel size
    int scaled = 0;     // stretched on the way (an animated size, or no kept copy)
    int resampled = 0;  // of those, scaled and blended by the engine's own pass into a kept picture
    int turned = 0;     // turned by the renderer (a turn seen once, or nothing kept to turn)
    long redrawn = 0;   // pixels of cached groups' pictures drawn again
    long cleared = 0;   // pixels filled black first (no opaque picture or kept picture over them)
};

class Video : public Graphics {
  public:
    // Null, with a plain message in *error, when no window can be opened.
    static std::unique_ptr<Video> create(const VideoOptions& options, std::string* error);

    // Mouse = one finger in content units; Escape and the Android back key = key "back";
    // letters "a".."z", "backspace"; closing the window = Quit.
    virtual void pollEvents(std::vector<InputEvent>& out) = 0;
    // Returns when input has come or ms have gone by, without spinning; what came is handed over
    // by the next pollEvents.
    virtual void waitForInput(double ms) = 0;
    // True once after the window lost the picture it showed (uncovered, resized, restored): it
    // must be drawn again even when nothing on it changed.
    virtual bool takePictureLost() = 0;
    // True while the window is minimised or hidden, or the application is in the background:
    // nothing drawn would be seen.
    virtual bool hidden() const = 0;

    // Clears to black (the letterbox margins stay black), draws the tree, presents. A window
    // remembers the stage to draw it again for a screenshot, so the stage must outlive those.
    virtual void render(Stage& stage) = 0;

    virtual bool saveScreenshot(const std::string& pngPath, std::string* error) = 0;
    // The last frame as 0xAARRGGBB pixels, row by row; false when it cannot be read.
    virtual bool readPixels(std::vector<uint32_t>& argb, int* width, int* height) = 0;

    virtual WindowMetrics metrics() const = 0;
    virtual DrawStats lastFrameStats() const = 0;

    // The window's place now; absent headless.
    virtual std::optional<WindowPlace> windowPlace() const = 0;
    // Takes the window off the screen at once as the game ends; the rest of the teardown goes on
    // unseen.
    virtual void hideWindow() = 0;
};

}  // namespace eng
