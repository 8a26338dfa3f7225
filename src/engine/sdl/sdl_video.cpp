// The SDL window, or headless an SDL surface drawn by the software renderer.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/sdl/events.hpp"
#include "engine/sdl/fonts.hpp"
#include "engine/sdl/images.hpp"
#include "engine/sdl/painter.hpp"
#include "engine/sdl/quiet_stderr.hpp"
#include "engine/sdl/texture.hpp"
#include "engine/video.hpp"

namespace eng {

namespace {

using namespace eng::sdl;

// The largest window of the content's shape, at most 2 pixels a unit, that fits the desktop.
void defaultWindowSize(int* w, int* h) {
    float fit = 2;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // Leave room for the window's frame.
        fit = std::min({fit, usable.w * 0.95f / 320, usable.h * 0.95f / 480});
    }
    fit = std::max(fit, 0.5f);
    *w = static_cast<int>(320 * fit);
    *h = static_cast<int>(480 * fit);
}

// Every display's usable area (without panels and docks).
std::vector<WindowPlace> usableDisplays() {
    std::vector<WindowPlace> out;
    const int n = SDL_GetNumVideoDisplays();
    for (int i = 0; i < n; ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0)
            out.push_back({r.x, r.y, r.w, r.h});
    }
    return out;
}

// Where the window opens: the remembered place on a screen that still shows it, or centred.
WindowPlace openingPlace(const std::optional<WindowPlace>& remembered) {
    if (remembered) return keptOnScreen(*remembered, usableDisplays());
    WindowPlace place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 960};
    defaultWindowSize(&place.width, &place.height);
    return place;
}

class SdlVideo : public Video {
  public:
    explicit SdlVideo(const VideoOptions& options) : options_(options) {}
    ~SdlVideo() override;

    bool open(std::string* error);

    void pollEvents(std::vector<InputEvent>& out) override;
    void waitForInput(double ms) override;
    bool takePictureLost() override;
    bool hidden() const override { return events_.hidden(); }
    void render(Stage& stage) override;
    bool saveScreenshot(const std::string& pngPath, std::string* error) override;
    bool readPixels(std::vector<uint32_t>& argb, int* width, int* height) override;
    WindowMetrics metrics() const override;
    DrawStats lastFrameStats() const override { return painter_->stats(); }
    std::optional<WindowPlace> windowPlace() const override;
    void hideWindow() override;

    std::shared_ptr<Image> newImage(const std::string& path, Area area, float width,
                                    float height) override;
    std::shared_ptr<Image> newImage(const std::string& path, Area area) override;
    void decodeAhead(const std::string& path, Area area, float width, float height) override {
        images_->decodeAhead(path, area, width, height);
    }
    std::shared_ptr<Text> newText(const TextStyle& style, const std::string& text) override {
        return std::make_shared<Text>(fonts_, style, text);
    }
    TextSize measureText(const TextStyle& style, const std::string& text) override {
        return fonts_->measure(style, text);
    }
    float imageSuffixScale() const override { return images_->suffixScale(); }

  private:
    VideoOptions options_;
    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless target
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<TextureFactory> textures_;
    std::shared_ptr<FontCache> fonts_;
    std::unique_ptr<ImageStore> images_;
    std::unique_ptr<Painter> painter_;
    EventTranslator events_;
    std::vector<InputEvent> waiting_;  // came while waiting for the next frame
    bool pictureLost_ = false;
    Stage* lastStage_ = nullptr;

    bool openHeadless(std::string* error);
    bool openWindow(std::string* error);
    void paint(Stage* stage);
    // The last frame in ARGB8888; the caller frees it unless it is surface_.
    SDL_Surface* capture(std::string* error);
    Point windowToContent(int x, int y) const;
    void translate(const SDL_Event& event, std::vector<InputEvent>& out);
};

bool fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + SDL_GetError();
    return false;
}

// SDL falls back to an invisible window when no display is reachable; a player would see nothing,
// so that counts as no display unless the environment asked for it by name.
bool invisibleByDefault() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return true;
    const std::string name = driver;
    if (name != "offscreen" && name != "dummy") return false;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return !asked || name != asked;
}

// A GL drawn by the processor (Mesa's llvmpipe, as under Xvfb or without a graphics driver) costs
// several times SDL's own software renderer for our frames: measured on the pulsing title, 1.3
// cores against 0.3.
bool glOnTheProcessor(SDL_Renderer* renderer) {
#ifdef __EMSCRIPTEN__
    // In a browser WebGL is the one renderer that fills a high-density canvas, wherever it draws.
    (void)renderer;
    return false;
#else
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
    if (std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned kGlRenderer = 0x1F01;
    const auto* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
    if (!name) return false;
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "SwiftShader"})
        if (std::strstr(name, soft)) return true;
    return false;
#endif
}

SdlVideo::~SdlVideo() {
    painter_.reset();
    images_.reset();
    textures_.reset();  // textures still held by images die with the renderer below
    fonts_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlVideo::open(std::string* error) {
    // Headless always draws off-screen, whatever the environment asks for; a window takes the
    // environment's choice again.
    if (options_.headless)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    else
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    bool started = false;
    {
        QuietStderr quiet;
        started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    if (!started) {
        return fail(error,
                    options_.headless ? "the off-screen video does not start" : "no display found");
    }
    videoStarted_ = true;
    if (!options_.headless && invisibleByDefault()) {
        if (error) *error = "no display found (no X11 or Wayland display is reachable)";
        return false;
    }
    if (!(options_.headless ? openHeadless(error) : openWindow(error))) return false;
    const WindowMetrics m = metrics();
    fonts_ = std::make_shared<FontCache>(options_.resourceDir, m.scale);
    images_ = std::make_unique<ImageStore>(*textures_, options_.resourceDir, options_.documentsDir,
                                           options_.temporaryDir, suffixScaleFor(m.scale), m.scale);
    painter_ = std::make_unique<Painter>(*textures_, *fonts_, surface_);
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    return true;
}

bool SdlVideo::openHeadless(std::string* error) {
    const float scale = options_.headlessScale > 0 ? options_.headlessScale : 1;
    int w = options_.headlessWidth, h = options_.headlessHeight;
    if (w <= 0 || h <= 0) {
        w = static_cast<int>(std::lround(320 * scale));
        h = static_cast<int>(std::lround(480 * scale));
    }
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) return fail(error, "the off-screen surface cannot be made");
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) return fail(error, "the software renderer does not start");
    textures_ = std::make_unique<TextureFactory>(renderer_, surface_->format->format, true);
    return true;
}

bool SdlVideo::openWindow(std::string* error) {
    const WindowPlace place = openingPlace(options_.place);
    window_ = SDL_CreateWindow(options_.title.c_str(), place.x, place.y, place.width, place.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) return fail(error, "no display found (the window does not open)");
    // Presenting on the display's refresh paces the frames where the renderer can.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ && glOnTheProcessor(renderer_)) {
        // Also the window's own surface, or SDL shows it through that same GL.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_DestroyRenderer(renderer_);
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) return fail(error, "the window has no renderer");
    // Only a software renderer gains from keeping turned pictures; a GPU turns them for free.
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    textures_ = std::make_unique<TextureFactory>(renderer_,
                                                 alphaFormatFor(SDL_GetWindowPixelFormat(window_)),
                                                 (info.flags & SDL_RENDERER_SOFTWARE) != 0);
    return true;
}

WindowMetrics SdlVideo::metrics() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return letterbox(w, h);
}

std::optional<WindowPlace> SdlVideo::windowPlace() const {
    if (!window_) return std::nullopt;
    WindowPlace place;
    SDL_GetWindowPosition(window_, &place.x, &place.y);
    SDL_GetWindowSize(window_, &place.width, &place.height);
    // SDL reports the inside's corner but opens a window with its frame there: without the frame
    // the window would creep down by a title bar each run.
    int top = 0, left = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) == 0) {
        place.x -= left;
        place.y -= top;
    }
    return place;
}

void SdlVideo::hideWindow() {
    if (window_) SDL_HideWindow(window_);
}

Point SdlVideo::windowToContent(int x, int y) const {
    int ww = 1, wh = 1;
    if (window_) SDL_GetWindowSize(window_, &ww, &wh);
    const WindowMetrics m = metrics();
    // Window coordinates are points; on a high-density screen a point is several pixels.
    const float px = window_ ? x * static_cast<float>(m.pixelWidth) / std::max(ww, 1) : x;
    const float py = window_ ? y * static_cast<float>(m.pixelHeight) / std::max(wh, 1) : y;
    return {px / m.scale + m.originX, py / m.scale + m.originY};
}

// The window's events that wipe or reshape what it shows.
bool losesPicture(const SDL_Event& event) {
    if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET)
        return true;
    if (event.type != SDL_WINDOWEVENT) return false;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
            return true;
        default:
            return false;
    }
}

void SdlVideo::translate(const SDL_Event& event, std::vector<InputEvent>& out) {
    if (losesPicture(event)) pictureLost_ = true;
    if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET)
        painter_->forgetCached();
    const EventTranslator::ToContent toContent = [this](int x, int y) {
        return windowToContent(x, y);
    };
    events_.translate(event, toContent, out);
}

void SdlVideo::pollEvents(std::vector<InputEvent>& out) {
    out.insert(out.end(), waiting_.begin(), waiting_.end());
    waiting_.clear();
    SDL_Event event;
    while (SDL_PollEvent(&event)) translate(event, out);
}

void SdlVideo::waitForInput(double ms) {
    if (!(ms > 0)) return;
    // Whole milliseconds, rounded up: a frame a fraction late, never a wait of 0 that polls.
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(std::ceil(ms)))) translate(event, waiting_);
}

bool SdlVideo::takePictureLost() {
    const bool lost = pictureLost_;
    pictureLost_ = false;
    return lost;
}

void SdlVideo::paint(Stage* stage) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (!stage) return painter_->clear();
    const WindowMetrics m = metrics();
    images_->setDeviceScale(m.scale);
    painter_->paint(stage->root(), contentToPixels(m), m.scale);
}

void SdlVideo::render(Stage& stage) {
    lastStage_ = &stage;
    paint(&stage);
    SDL_RenderPresent(renderer_);
}

SDL_Surface* SdlVideo::capture(std::string* error) {
    if (surface_) return surface_;
    // A window's picture is gone once shown; draw the last frame again and read it back.
    const WindowMetrics m = metrics();
    paint(lastStage_);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, m.pixelWidth, m.pixelHeight, 32,
                                                       SDL_PIXELFORMAT_ARGB8888);
    if (!shot) {
        fail(error, "no memory for the screenshot");
        return nullptr;
    }
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                             shot->pitch) != 0) {
        SDL_FreeSurface(shot);
        fail(error, "the window cannot be read");
        return nullptr;
    }
    return shot;
}

bool SdlVideo::saveScreenshot(const std::string& pngPath, std::string* error) {
    SDL_Surface* shot = capture(error);
    if (!shot) return false;
    const bool saved = IMG_SavePNG(shot, pngPath.c_str()) == 0;
    if (shot != surface_) SDL_FreeSurface(shot);
    return saved || fail(error, "cannot write " + pngPath);
}

bool SdlVideo::readPixels(std::vector<uint32_t>& argb, int* width, int* height) {
    SDL_Surface* shot = capture(nullptr);
    if (!shot) return false;
    argb.resize(static_cast<size_t>(shot->w) * shot->h);
    for (int y = 0; y < shot->h; ++y) {
        const auto* row = static_cast<const Uint8*>(shot->pixels) + y * shot->pitch;
        std::memcpy(&argb[static_cast<size_t>(y) * shot->w], row, shot->w * sizeof(uint32_t));
    }
    *width = shot->w;
    *height = shot->h;
    if (shot != surface_) SDL_FreeSurface(shot);
    return true;
}

std::shared_ptr<Image> SdlVideo::newImage(const std::string& path, Area area, float width,
                                          float height) {
    LoadedImage loaded = images_->load(path, area, width, height);
    if (!loaded.texture) return nullptr;
    return std::make_shared<Image>(path, loaded.texture, width, height);
}

std::shared_ptr<Image> SdlVideo::newImage(const std::string& path, Area area) {
    LoadedImage loaded = images_->load(path, area);
    if (!loaded.texture) return nullptr;
    return std::make_shared<Image>(path, loaded.texture, loaded.width, loaded.height);
}

}  // namespace

std::unique_ptr<Video> Video::create(const VideoOptions& options, std::string* error) {
    auto video = std::make_unique<SdlVideo>(options);
    if (!video->open(error)) return nullptr;
    return video;
}

}  // namespace eng
