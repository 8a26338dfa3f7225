// One frame of the question screen, headless at 2 pixels a unit (640 x 960): a full-screen
// background, the 242-unit photo under 324 turned 22-unit splotches, 20 other pictures (one of
// them clipped, like the scratch meter) and 10 texts. Drawn through the display tree, and drawn by
// a careful bare loop of SDL calls in device pixels (every picture made once at its drawn size,
// turned ones turned once, 1:1 copies), so the ratio is the engine's own cost.
//
//   engine_frame_bench                         both, in microseconds, with their ratio
//   engine_frame_bench --variant=engine --warmup=2 --frames=20   fixed frames, for callgrind
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bare_sdl.hpp"
#include "engine/video.hpp"

namespace {

// Describes one scene and turns it into two ready forms, a display tree for the engine and flat
// lists of textures with rectangles for SDL, then times the drawing of each. both() builds the
// pair on first use, and the benchmarks and the fixed-frame run share it. Positions stay in
// content units until multiplied by kScale, which both sides must use alike for their pictures to
// agree. BM_EngineFrame compares the two pictures before it starts timing. main either draws a set
// number of frames of one variant or runs the benchmarks and prints their ratio.
constexpr float kScale = 2;
const std::string kResources = GLIMMERLO_RESOURCE_DIR;
const std::string kFont = "fonts/Nunito-Bold.ttf";

struct Sprite {
    std::string path;
    float x, y, w, h;  // top-left and size in content units (for turned ones: the centre)
    float rotation = 0;
};

struct Label {
    std::string text;
    float x, y, size;  // top-left, content units
};

struct Clip {
    float x, y, w, h;
};

// The scene, listed once for both painters.
struct Scene {
    // Both painters keep the order under, meter, over, labels; a change of order on one side only
    // would make the pictures differ.
    std::vector<Sprite> under;  // drawn before the clipped meter
    Sprite meter;
    Clip meterClip;
    std::vector<Sprite> over;
    std::vector<Label> labels;
};

Scene questionScreen() {
    Scene s;
    // 512 units tall on a 480-unit screen, so it starts at -16 and overhangs by 16 at each end.
    s.under.push_back({"images/background_green_blue_320x512.png", 0, -16, 320, 512});
    s.under.push_back({"images/header_green_320x50.png", 0, 0, 320, 50});
    s.under.push_back({"images/thing_images/abacus_1_1.jpg", 39, 60, 242, 242});
    // 18 x 18 splotches over the photo, each turned by a whole degree (none by 0).
    for (int i = 0; i < 324; ++i) {
        // Column is i % 18 and row is i / 18: i = 19 gives column 1, row 1, with its centre at
        // (59, 80).
        const float cx = 39 + 6.5f + (i % 18) * 13.5f, cy = 60 + 6.5f + (i / 18) * 13.5f;
        // The turn runs from 1 to 359: i = 10 gives 370 % 359 = 11, so 12 degrees. As 37 and 359
        // share no factor, the 324 turns all differ, and the bare loop keeps a texture for each.
        s.under.push_back({"images/white_splotch_22.png", cx, cy, 22, 22,
                           static_cast<float>(1 + (i * 37) % 359)});
    }
    s.under.push_back({"images/scratch_meter_frame_413x50.png", 57, 308, 206.5f, 25});
    s.meter = {"images/scratch_meter_colors_413x50.png", 57, 308, 206.5f, 25};
    s.meterClip = {57, 308, 130, 25};
    s.over.push_back({"images/back_button_198x157.png", 4, 4, 49.5f, 39.5f});
    s.over.push_back({"images/hint_button_74x154.png", 280, 60, 37, 77});
    s.over.push_back({"images/coin_66x66.png", 230, 10, 33, 33});
    for (int i = 0; i < 7; ++i)
        s.over.push_back({"images/letter_answer_wells_f_66x66.png", 45.5f + i * 33, 345, 33, 33});
    for (int i = 0; i < 8; ++i)
        s.over.push_back({"images/letter_choice_button_f_86x86.png", 8 + i * 38.5f, 400, 43, 43});
    const char* letters[] = {"A", "B", "A", "C", "U", "S", "X", "Q"};
    for (int i = 0; i < 8; ++i) s.labels.push_back({letters[i], 22.0f + i * 38.5f, 405, 24});
    s.labels.push_back({"1250", 266, 14, 18});
    s.labels.push_back({"Pack 1", 130, 14, 18});
    return s;
}

// ---- Through the engine.

struct EngineScene {
    std::unique_ptr<eng::Video> video;
    eng::Stage stage;
};

void place(eng::DisplayObject& obj, const Sprite& s) {
    obj.x = s.x;
    obj.y = s.y;
    obj.rotation = s.rotation;
    // Only an unturned sprite is placed by its top-left; a turned one keeps the anchor it was made
    // with, because its x and y give the centre.
    if (s.rotation == 0) obj.anchorX = obj.anchorY = 0;
}

bool addSprites(EngineScene& e, eng::Group& into, const std::vector<Sprite>& sprites) {
    for (const Sprite& s : sprites) {
        auto image = e.video->newImage(s.path, eng::Area::kResources, s.w, s.h);
        if (!image) return false;
        place(*image, s);
        into.insert(image);
    }
    return true;
}

// Only Video::create is handed the error string. The later failures return false without filling
// it, and both() then falls back on SDL's message.
bool buildEngine(EngineScene& e, const Scene& scene, std::string* error) {
    eng::VideoOptions options;
    options.headless = true;
    options.headlessScale = kScale;
    options.resourceDir = kResources;
    e.video = eng::Video::create(options, error);
    if (!e.video) return false;
    auto screen = std::make_shared<eng::Group>();
    e.stage.scenes().insert(screen);
    if (!addSprites(e, *screen, scene.under)) return false;
    // The meter gets a group of its own so that the clip cuts nothing else; it is inserted between
    // the two sprite lists to keep the paint order.
    auto meter = std::make_shared<eng::Group>();
    const Clip& c = scene.meterClip;
    meter->setClip(c.x, c.y, c.w, c.h);
    screen->insert(meter);
    if (!addSprites(e, *meter, {scene.meter}) || !addSprites(e, *screen, scene.over)) return false;
    for (const Label& l : scene.labels) {
        auto text = e.video->newText({kFont, l.size}, l.text);
        text->anchorX = text->anchorY = 0;
        text->x = l.x;
        text->y = l.y;
        text->color = {0.2f, 0.1f, 0.4f, 1};
        screen->insert(text);
    }
    return true;
}

// Kept out of line so that callgrind finds a function of its own to count inside.
__attribute__((noinline)) void engineFrame(EngineScene& e) {
    e.video->render(e.stage);
}

// ---- A bare loop of SDL calls.

// Every draw is a 1:1 copy.
struct BareSprite {
    SDL_Texture* texture;
    SDL_FRect dst;
};

struct Kept {
    SDL_Texture* texture = nullptr;
    int left = 0, top = 0;  // of a turned one, from its pivot
};

struct BareScene {
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::map<std::string, Kept> textures;  // by file, size and turn
    std::vector<BareSprite> under, over, meter, labels;
    SDL_Rect meterClip{};

    // Sprites only borrow their textures from the map, where several may share one, so the map
    // frees them. Label textures are held by the list alone and are freed from there. The renderer
    // goes after its textures, and the surface it draws into goes last.
    ~BareScene() {
        for (auto& t : textures) SDL_DestroyTexture(t.second.texture);
        for (auto& l : labels) SDL_DestroyTexture(l.texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (target) SDL_FreeSurface(target);
    }
};

// Made once per file, size and turn, as a careful SDL program makes it: at the drawn size, or
// turned about its centre.
SDL_Texture* picture(BareScene& b, const Sprite& s, int w, int h, int* left, int* top) {
    // The turn is keyed in hundredths of a degree: a splotch turned by 12 degrees ends in "44x44"
    // and "1200". The line breaks keep the parts from running together.
    const std::string key = s.path + '\n' + std::to_string(w) + 'x' + std::to_string(h) + '\n' +
                            std::to_string(std::lround(s.rotation * 100));
    if (auto it = b.textures.find(key); it != b.textures.end()) {
        *left = it->second.left;
        *top = it->second.top;
        return it->second.texture;
    }
    const size_t dot = s.path.rfind('.');
    const std::string file = kResources + "/" + s.path.substr(0, dot) + "@2x" + s.path.substr(dot);
    SDL_Surface* loaded = IMG_Load(file.c_str());
    // The entry is made before the load is known to have worked, so a failed picture stays in the
    // map as a null texture.
    Kept& kept = b.textures[key];
    if (s.rotation == 0) {
        kept.texture = bench_support::uploadAt(b.renderer, loaded, w, h);
    } else if (loaded) {
        const eng::sdl::Turn turn{w, h, w / 2, h / 2, s.rotation, false};
        kept.texture = bench_support::turnedOnce(b.renderer, loaded, turn, &kept.left, &kept.top);
        // uploadAt frees the surface it is given, but turnedOnce leaves it to the caller, so only
        // this branch frees it.
        SDL_FreeSurface(loaded);
    }
    *left = kept.left;
    *top = kept.top;
    return kept.texture;
}

bool addBare(BareScene& b, std::vector<BareSprite>& into, const std::vector<Sprite>& sprites) {
    for (const Sprite& s : sprites) {
        // Half units come out whole at this scale: the back button's 49.5 x 39.5 units make 99 x
        // 79 pixels.
        const int w = int(std::lround(s.w * kScale)), h = int(std::lround(s.h * kScale));
        int left = 0, top = 0;
        SDL_Texture* t = picture(b, s, w, h, &left, &top);
        if (!t) return false;
        if (s.rotation == 0) {
            into.push_back(
                {t, {std::round(s.x * kScale), std::round(s.y * kScale), float(w), float(h)}});
            continue;
        }
        // A turned texture need not be w x h, so its own size is asked for to keep the copy 1:1.
        // The pivot is rounded before the whole-pixel offsets are added, which keeps the copy on
        // the pixel grid.
        int tw = 0, th = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
        into.push_back({t,
                        {std::round(s.x * kScale) + float(left),
                         std::round(s.y * kScale) + float(top), float(tw), float(th)}});
    }
    return true;
}

bool buildBare(BareScene& b, const Scene& scene) {
    // Must equal the size of the engine's frame, 320 x 480 units at kScale, or the comparison
    // reports -1.
    b.target = SDL_CreateRGBSurfaceWithFormat(0, 640, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    b.renderer = b.target ? SDL_CreateSoftwareRenderer(b.target) : nullptr;
    if (!b.renderer) return false;
    if (!addBare(b, b.under, scene.under) || !addBare(b, b.meter, {scene.meter}) ||
        !addBare(b, b.over, scene.over))
        return false;
    const Clip& c = scene.meterClip;
    // The casts cut off fractions, but this clip has none: it becomes 114, 616, 260, 50.
    b.meterClip = {static_cast<int>(c.x * kScale), static_cast<int>(c.y * kScale),
                   static_cast<int>(c.w * kScale), static_cast<int>(c.h * kScale)};
    TTF_Init();
    std::map<int, TTF_Font*> fonts;
    for (const Label& l : scene.labels) {
        const int px = static_cast<int>(std::lround(l.size * kScale));
        // One font per pixel size: the labels' sizes 24 and 18 open just two, at 48 and 36 pixels.
        if (!fonts[px]) fonts[px] = TTF_OpenFont((kResources + "/" + kFont).c_str(), px);
        if (!fonts[px]) return false;
        SDL_Surface* glyphs =
            TTF_RenderUTF8_Blended(fonts[px], l.text.c_str(), SDL_Color{255, 255, 255, 255});
        const float w = glyphs->w, h = glyphs->h;
        SDL_Texture* t = bench_support::uploadAt(b.renderer, glyphs, int(w), int(h));
        // The glyphs are rendered white so that this tint gives their colour: the engine's 0.2,
        // 0.1, 0.4 times 255, rounded. A change to one needs the same change to the other.
        SDL_SetTextureColorMod(t, 51, 26, 102);
        b.labels.push_back({t, {l.x * kScale, l.y * kScale, w, h}});
    }
    for (auto& f : fonts) TTF_CloseFont(f.second);
    // SDL_ttf counts its initialisations, so this undoes only the TTF_Init above.
    TTF_Quit();
    return true;
}

void drawBare(SDL_Renderer* r, const std::vector<BareSprite>& sprites) {
    for (const BareSprite& s : sprites) SDL_RenderCopyF(r, s.texture, nullptr, &s.dst);
}

void drawBareFrame(BareScene& b) {
    SDL_SetRenderDrawColor(b.renderer, 0, 0, 0, 255);
    SDL_RenderClear(b.renderer);
    drawBare(b.renderer, b.under);
    SDL_RenderSetClipRect(b.renderer, &b.meterClip);
    drawBare(b.renderer, b.meter);
    // The clip stays set on the renderer until changed; without this the buttons and texts would
    // be cut to the meter's box.
    SDL_RenderSetClipRect(b.renderer, nullptr);
    drawBare(b.renderer, b.over);
    drawBare(b.renderer, b.labels);
    // SDL may hold draws back until now, so presenting belongs inside the timed frame and must
    // come before the target's pixels are read.
    SDL_RenderPresent(b.renderer);
}

__attribute__((noinline)) void bareFrame(BareScene& b) {
    drawBareFrame(b);
}

// ---- Running.

struct Both {
    // Members are destroyed in reverse order, so the bare scene's SDL objects go before the
    // engine's Video.
    EngineScene engine;
    BareScene bare;
    std::string error;
    bool ok = false;
};

// Builds on the first call and hands out the same object from then on. A failure is kept too and
// not tried again, so callers must check ok before drawing.
Both& both() {
    static Both b;
    static const bool built = [] {
        const Scene scene = questionScreen();
        b.ok = buildEngine(b.engine, scene, &b.error) && buildBare(b.bare, scene);
        if (!b.ok && b.error.empty()) b.error = std::string("scene: ") + SDL_GetError();
        return true;
    }();
    (void)built;
    return b;
}

// Between the frames as they settle: the engine's second frame draws the turned copies it keeps.
bench_support::Difference difference(Both& b) {
    for (int i = 0; i < 2; ++i) b.engine.video->render(b.engine.stage);
    bareFrame(b.bare);
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    if (!b.engine.video->readPixels(px, &w, &h)) return {-1, -1};
    return bench_support::difference(px, w, h, b.bare.target);
}

void BM_EngineFrame(benchmark::State& state) {
    Both& b = both();
    if (!b.ok) return state.SkipWithError(b.error.c_str());
    // Runs before the timed loop, so it costs the result nothing, and its two renders also settle
    // the engine's frame.
    const bench_support::Difference d = difference(b);
    state.counters["pixels_apart"] = d.pixels;
    state.counters["mean_apart"] = d.mean;
    for (auto _ : state) engineFrame(b.engine);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

void BM_BareSdlFrame(benchmark::State& state) {
    Both& b = both();
    if (!b.ok) return state.SkipWithError(b.error.c_str());
    for (auto _ : state) bareFrame(b.bare);
}
// Must keep the same time unit as BM_EngineFrame, since the reported ratio divides the two figures
// as they stand.
BENCHMARK(BM_BareSdlFrame)->Unit(benchmark::kMicrosecond);

// Warm-up frames are drawn outside engineFrame and bareFrame, so that callgrind, counting inside
// them only, sees the settled frames.
int fixedFrames(const std::string& variant, int warmup, int frames) {
    Both& b = both();
    if (!b.ok) {
        std::fprintf(stderr, "%s\n", b.error.c_str());
        return 1;
    }
    for (int i = 0; i < warmup; ++i) {
        if (variant == "engine")
            b.engine.video->render(b.engine.stage);
        else
            drawBareFrame(b.bare);
    }
    for (int i = 0; i < frames; ++i) {
        if (variant == "engine")
            engineFrame(b.engine);
        else
            bareFrame(b.bare);
    }
    std::printf("%d %s frames after %d\n", frames, variant.c_str(), warmup);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string variant;
    int frames = 0, warmup = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--variant=", 10) == 0) variant = argv[i] + 10;
        // atoi gives 0 for text that is no number, so a bad frame count is refused below, while a
        // bad warm-up count passes as none.
        if (std::strncmp(argv[i], "--frames=", 9) == 0) frames = std::atoi(argv[i] + 9);
        if (std::strncmp(argv[i], "--warmup=", 9) == 0) warmup = std::atoi(argv[i] + 9);
    }
    // A variant bypasses the benchmark library altogether. Exit codes are 2 for bad arguments, 1
    // for a scene that can't be built and 0 for success.
    if (!variant.empty()) {
        if ((variant != "engine" && variant != "bare") || frames <= 0 || warmup < 0) {
            std::fprintf(stderr, "use --variant=engine|bare [--warmup=W] --frames=N (N > 0)\n");
            return 2;
        }
        return fixedFrames(variant, warmup, frames);
    }
    benchmark::Initialize(&argc, argv);
    // The engine's time over the bare loop's after the usual table.
    bench_support::RatioReporter reporter(
        "BM_EngineFrame", "BM_BareSdlFrame", [](double e, double b) {
            // Called only when both benchmarks gave a CPU time above zero, so a filter that leaves
            // one out prints no ratio.
            std::printf("engine / bare SDL, CPU time per frame: %.3f\n", e / b);
        });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
