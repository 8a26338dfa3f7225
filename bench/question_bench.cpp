// The question screen played headless at 2 pixels a unit: a finger drawn across the whole cover,
// one move event a frame, for 600 frames. Each frame is the game's whole work: the touch's
// hit-testing and scratching, timers, transitions, the frame listener, and the draw. Beside it, a
// bare loop of SDL calls draws the very same pictures each frame (the splotches the game has
// removed by then left out), so the ratio is what the game and the engine add to the drawing.
// Also the save of the puzzle in play with a full cover, durable write included.
//
//   question_bench                        both frames and the save, with the ratio
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "toolkit/random_source.hpp"

#include "app.hpp"
#include "bare_sdl.hpp"
#include "content/gamedata.hpp"
#include "content/pack.hpp"
#include "engine/fake_http.hpp"
#include "engine/frame_record.hpp"
#include "engine/sdl/shapes.hpp"
#include "gameplay/letter_board.hpp"
#include "state/progress.hpp"
#include "toolkit/utils_random.hpp"

namespace {

constexpr float kScale = 2;
constexpr int kFrames = 600;
const std::string kResources = GLIMMERLO_RESOURCE_DIR;

// ---- The game.

struct Game {
    std::string dir;
    std::unique_ptr<game::App> app;
    std::vector<eng::TouchEvent> path;  // one move a frame, after the touch-down
    std::string error;
    eng::FrameRecord record;  // what a window's frame writes down to know whether to draw
};

std::string tempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "glimmerlo-bench-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : "";
}

// The finger: rows across the cover, down and back, 600 points in all.
std::vector<eng::TouchEvent> fingerPath(const eng::Bounds& cover) {
    std::vector<eng::TouchEvent> path;
    const int rows = 10, perRow = kFrames / rows;
    for (int r = 0; r < rows; ++r) {
        const float y = cover.yMin + (float(r) + 0.5f) * cover.height() / float(rows);
        for (int i = 0; i < perRow; ++i) {
            float t = float(i) / float(perRow - 1);
            if (r % 2) t = 1 - t;
            eng::TouchEvent e;
            e.phase = path.empty() ? eng::TouchPhase::kBegan : eng::TouchPhase::kMoved;
            e.x = cover.xMin + 2 + t * (cover.width() - 4);
            e.y = y;
            path.push_back(e);
        }
    }
    return path;
}

eng::ObjectPtr find(const eng::ObjectPtr& obj, const std::string& name) {
    if (obj->name == name) return obj;
    if (auto group = std::dynamic_pointer_cast<eng::Group>(obj)) {
        for (const auto& child : group->children())
            if (auto found = find(child, name)) return found;
    }
    return nullptr;
}

eng::ObjectPtr stageRoot(game::App& app) {
    return std::static_pointer_cast<eng::DisplayObject>(
        app.engine().stage().root().shared_from_this());
}

game::AppOptions gameOptions(const Game& g) {
    game::AppOptions options;
    options.launch.seed = 2024;
    options.engine.headless = true;
    options.engine.headlessScale = kScale;
    options.engine.resourceDir = kResources;
    options.engine.documentsDir = g.dir + "/documents";
    options.engine.temporaryDir = g.dir + "/temporary";
    options.engine.http = [](const eng::Clock& clock) {
        return std::make_unique<eng::FakeHttp>(clock);
    };
    return options;
}

bool startGame(Game& g) {
    g.dir = tempDir();
    g.app = game::App::create(gameOptions(g), &g.error);
    if (!g.app) return false;
    g.app->main();
    g.app->engine().advance(3600);  // the unanswered settings call times out
    // Some progress, so the first-play tips stay away.
    auto other = g.app->gamedata->packs.back();
    g.app->progress->recordSolve(*other, *other->things[0], 50, 1);
    return true;
}

// A fresh puzzle of pack 2 on screen, its tiles grown in; the same puzzle, letters and cover
// every time.
bool showPuzzle(Game& g) {
    auto source = std::make_shared<game::RandomSource>(2024);
    g.app->utilsRandom =
        std::make_unique<game::UtilsRandom>([source](int64_t n) { return source->uniform(n); });
    auto& scenes = g.app->engine().scenes();
    scenes.gotoScene("scene_title");
    g.app->engine().advance(100);
    g.app->progress->clearQuestionInPlay(*g.app->gamedata->packs[1]);
    g.app->current.pack = g.app->gamedata->packs[1];
    if (!scenes.gotoScene("scene_question")) return false;
    g.app->engine().advance(1000);
    auto cover = find(stageRoot(*g.app), "cover");
    if (!cover) {
        g.error = "no cover on the question screen";
        return false;
    }
    g.path = fingerPath(cover->contentBounds());
    return true;
}

// Where a frame's time goes: the game's step (input with hit-testing, timers, transitions, the
// frame listener), the record of the tree a window takes before deciding to draw, and the draw.
struct Split {
    double stepNs = 0, recordNs = 0, drawNs = 0;
};

double nsSince(std::chrono::steady_clock::time_point start) {
    return double(std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::steady_clock::now() - start)
                      .count());
}

__attribute__((noinline)) void gameFrame(Game& g, const eng::TouchEvent& touch, Split& split) {
    eng::InputEvent event;
    event.type = eng::InputEvent::Type::kTouch;
    event.touch = touch;
    auto& engine = g.app->engine();
    auto start = std::chrono::steady_clock::now();
    engine.inject(event);
    engine.step();
    split.stepNs += nsSince(start);
    start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(g.record.changed(engine.stage().root()));
    split.recordNs += nsSince(start);
    start = std::chrono::steady_clock::now();
    // Headless frames are drawn only on request; while a finger scratches, every one changes.
    engine.video().render(engine.stage());
    split.drawNs += nsSince(start);
}

// ---- The same pictures through bare SDL calls.

// Every picture is a 1:1 copy: made at its drawn size, turned ones turned once.
struct BareSprite {
    SDL_Texture* texture;  // null: a plain box filled with `fill`
    SDL_FRect dst;
    Uint8 alpha;
    eng::WeakObject object;  // the game's object it stands for
    int goneAtFrame;         // from this frame on the game no longer draws it
    bool clipped;
    SDL_Color fill{};
};

struct Kept {
    SDL_Texture* texture = nullptr;
    int left = 0, top = 0;  // of a turned one, from its pivot
};

struct Bare {
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::map<std::string, Kept> pictures;  // by file, size and turn
    std::vector<SDL_Texture*> made;        // for texts and boxes
    std::vector<BareSprite> sprites;
    SDL_Rect clip{};
    std::map<int, TTF_Font*> fonts;

    ~Bare() {
        for (auto& f : fonts) TTF_CloseFont(f.second);
        for (auto& p : pictures) SDL_DestroyTexture(p.second.texture);
        for (auto* t : made) SDL_DestroyTexture(t);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (target) SDL_FreeSurface(target);
    }
};

// The file the game shows at a device scale of 2.
SDL_Surface* decode(const std::string& path) {
    const size_t dot = path.rfind('.');
    SDL_Surface* loaded =
        IMG_Load((kResources + "/" + path.substr(0, dot) + "@2x" + path.substr(dot)).c_str());
    return loaded ? loaded : IMG_Load((kResources + "/" + path).c_str());
}

// Made once per file, size and turn: at the drawn size, or turned about its centre.
SDL_Texture* picture(Bare& b, const std::string& path, const SDL_FRect& dst, double angle,
                     int* left, int* top) {
    const int w = int(dst.w), h = int(dst.h);
    const std::string key = path + '\n' + std::to_string(w) + 'x' + std::to_string(h) + '\n' +
                            std::to_string(std::lround(angle * 100));
    if (auto it = b.pictures.find(key); it != b.pictures.end()) {
        *left = it->second.left;
        *top = it->second.top;
        return it->second.texture;
    }
    Kept& kept = b.pictures[key];
    SDL_Surface* loaded = decode(path);
    if (angle == 0) {
        kept.texture = bench_support::uploadAt(b.renderer, loaded, w, h);
    } else if (loaded) {
        const eng::sdl::Turn turn{
            w, h, int(std::lround(w / 2.0f)), int(std::lround(h / 2.0f)), float(angle), false};
        kept.texture = bench_support::turnedOnce(b.renderer, loaded, turn, &kept.left, &kept.top);
        SDL_FreeSurface(loaded);
    }
    *left = kept.left;
    *top = kept.top;
    return kept.texture;
}

// Rendered once at its pixel size, and resampled once when it is drawn at another.
SDL_Texture* textTexture(Bare& b, const eng::Text& text, float scale, const SDL_FRect& dst) {
    const int px = int(std::lround(text.style().size * scale));
    TTF_Font*& font = b.fonts[px * 1000 + int(std::hash<std::string>()(text.style().font) % 1000)];
    if (!font) font = TTF_OpenFont((kResources + "/" + text.style().font).c_str(), px);
    if (!font) return nullptr;
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, text.text().c_str(), {255, 255, 255, 255});
    SDL_Texture* t =
        glyphs ? bench_support::uploadAt(b.renderer, glyphs, int(dst.w), int(dst.h)) : nullptr;
    if (t) {
        SDL_SetTextureColorMod(t, Uint8(text.color.r * 255), Uint8(text.color.g * 255),
                               Uint8(text.color.b * 255));
        b.made.push_back(t);
    }
    return t;
}

// A box: filled plainly, or a rounded box and its outline made once in their colours (the
// engine's own drawing of them, so the pictures agree), centred on it.
void collectRect(Bare& b, const eng::Rect& rect, const eng::ObjectPtr& obj, float alpha,
                 bool clipped) {
    const eng::Bounds box = obj->contentBounds();
    const float x0 = std::round(box.xMin * kScale), y0 = std::round(box.yMin * kScale);
    const SDL_FRect dst{x0, y0, std::round(box.xMax * kScale) - x0,
                        std::round(box.yMax * kScale) - y0};
    const Uint8 a = Uint8(std::lround(alpha * 255));
    const auto channel = [](float v) {
        return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    if (rect.cornerRadius <= 0 && rect.strokeWidth <= 0) {
        if (rect.fill.a <= 0) return;
        const SDL_Color fill{channel(rect.fill.r), channel(rect.fill.g), channel(rect.fill.b),
                             channel(rect.fill.a * alpha)};
        b.sprites.push_back({nullptr, dst, a, obj, kFrames + 1, clipped, fill});
        return;
    }
    const float w = rect.width() * kScale, h = rect.height() * kScale;
    const float stroke = rect.strokeWidth * kScale;
    const int pad = int(std::ceil(stroke / 2)) + 1;
    const float cx = (box.xMin + box.xMax) / 2 * kScale, cy = (box.yMin + box.yMax) / 2 * kScale;
    auto add = [&](const eng::Color& colour, float strokeWidth) {
        const Uint32 rgb =
            Uint32(channel(colour.r)) << 16 | Uint32(channel(colour.g)) << 8 | channel(colour.b);
        SDL_Surface* mask = eng::sdl::roundedBoxMask(w, h, rect.cornerRadius * kScale, strokeWidth,
                                                     pad, rgb, colour.a);
        if (!mask) return;
        const float mw = float(mask->w), mh = float(mask->h);
        SDL_Texture* t = bench_support::uploadAt(b.renderer, mask, mask->w, mask->h);
        if (!t) return;
        b.made.push_back(t);
        const SDL_FRect at{std::round(cx - mw / 2), std::round(cy - mh / 2), mw, mh};
        b.sprites.push_back({t, at, a, obj, kFrames + 1, clipped});
    };
    if (rect.fill.a > 0) add(rect.fill, 0);
    if (stroke > 0) add(rect.strokeColor, stroke);
}

// Walks the visible tree as the painter does and notes each picture, text and box in device
// pixels.
void collect(Bare& b, const eng::ObjectPtr& obj, float alpha, bool clipped) {
    if (!obj->isVisible || obj->alpha <= 0) return;
    alpha *= obj->alpha;
    if (auto group = std::dynamic_pointer_cast<eng::Group>(obj)) {
        if (group->clip) {
            const eng::Bounds box = eng::mapBox(group->contentTransform(), group->clipBounds());
            b.clip = {int(std::lround(box.xMin * kScale)), int(std::lround(box.yMin * kScale)),
                      int(std::lround(box.width() * kScale)),
                      int(std::lround(box.height() * kScale))};
            clipped = true;
        }
        for (const auto& child : group->children()) collect(b, child, alpha, clipped);
        return;
    }
    if (auto rect = std::dynamic_pointer_cast<eng::Rect>(obj))
        return collectRect(b, *rect, obj, alpha, clipped);
    auto image = std::dynamic_pointer_cast<eng::Image>(obj);
    auto text = std::dynamic_pointer_cast<eng::Text>(obj);
    if ((!image || !image->texture()) && !text) return;
    // The object's size and turn on the canvas, around its centre.
    const float w = obj->width(), h = obj->height();
    const eng::Point centre =
        obj->localToContent((0.5f - obj->anchorX) * w, (0.5f - obj->anchorY) * h);
    float sx = obj->xScale, sy = obj->yScale, angle = obj->rotation;
    for (auto* p = obj->parent(); p; p = p->parent()) {
        sx *= p->xScale;
        sy *= p->yScale;
        angle += p->rotation;
    }
    // Whole pixels as the engine's painter places them: a turned picture about its rounded
    // centre, an unturned one with its edges rounded.
    const float pw = w * sx * kScale, ph = h * sy * kScale;
    const float cx = centre.x * kScale, cy = centre.y * kScale;
    SDL_FRect dst;
    if (std::fabs(angle) < 0.01f) {
        angle = 0;
        const float x0 = std::round(cx - pw / 2), y0 = std::round(cy - ph / 2);
        dst = {x0, y0, std::round(cx - pw / 2 + pw) - x0, std::round(cy - ph / 2 + ph) - y0};
    } else {
        dst = {0, 0, std::round(pw), std::round(ph)};
    }
    int left = 0, top = 0;
    SDL_Texture* texture = image ? picture(b, image->path(), dst, angle, &left, &top)
                                 : textTexture(b, *text, kScale, dst);
    if (!texture) return;
    if (angle != 0) {
        int tw = 0, th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        dst = {std::round(cx) + float(left), std::round(cy) + float(top), float(tw), float(th)};
    }
    b.sprites.push_back({texture, dst, Uint8(std::lround(alpha * 255)), obj, kFrames + 1, clipped});
}

bool buildBare(Bare& b, Game& g) {
    b.target = SDL_CreateRGBSurfaceWithFormat(0, int(320 * kScale), int(480 * kScale), 32,
                                              SDL_PIXELFORMAT_ARGB8888);
    b.renderer = b.target ? SDL_CreateSoftwareRenderer(b.target) : nullptr;
    if (!b.renderer || TTF_Init() != 0) return false;
    collect(b, stageRoot(*g.app), 1, false);
    return !b.sprites.empty();
}

__attribute__((noinline)) void bareFrame(Bare& b, int frame) {
    SDL_SetRenderDrawColor(b.renderer, 0, 0, 0, 255);
    SDL_RenderClear(b.renderer);
    bool clipping = false;
    for (const BareSprite& s : b.sprites) {
        if (frame >= s.goneAtFrame) continue;
        if (s.clipped != clipping) {
            SDL_RenderSetClipRect(b.renderer, s.clipped ? &b.clip : nullptr);
            clipping = s.clipped;
        }
        if (!s.texture) {
            SDL_SetRenderDrawBlendMode(b.renderer, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(b.renderer, s.fill.r, s.fill.g, s.fill.b, s.fill.a);
            SDL_RenderFillRectF(b.renderer, &s.dst);
            continue;
        }
        SDL_SetTextureAlphaMod(s.texture, s.alpha);
        SDL_RenderCopyF(b.renderer, s.texture, nullptr, &s.dst);
    }
    if (clipping) SDL_RenderSetClipRect(b.renderer, nullptr);
    SDL_RenderPresent(b.renderer);
}

// ---- Both, built once.

struct Both {
    Game game;
    Bare bare;
    bool ok = false;
    int scratched = 0;
    double differing = -1;
};

// Pixels whose colour differs by more than 8 in a channel, the game's first frame against the
// bare loop's.
double differingPixels(Both& b) {
    auto& video = b.game.app->engine().video();
    // The second draw, as every frame after it: the game keeps its turned copies from then on.
    for (int i = 0; i < 2; ++i) video.render(b.game.app->engine().stage());
    bareFrame(b.bare, 0);
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    if (!video.readPixels(px, &w, &h)) return -1;
    return bench_support::difference(px, w, h, b.bare.target).pixels;
}

bool onStage(game::App& app, const eng::WeakObject& weak) {
    auto obj = weak.lock();
    return obj && app.engine().stage().contains(*obj);
}

// One run of the finger, noting the frame at which each picture leaves the game's screen, so
// the bare loop draws what the game draws.
void noteRemovals(Both& b) {
    Split split;
    for (size_t i = 0; i < b.game.path.size(); ++i) {
        gameFrame(b.game, b.game.path[i], split);
        for (BareSprite& s : b.bare.sprites) {
            if (s.goneAtFrame > kFrames && !onStage(*b.game.app, s.object)) s.goneAtFrame = int(i);
        }
    }
    b.scratched = b.game.app->state()["scratched"].get<int>();
}

Both& both() {
    static Both b;
    static const bool built = [] {
        b.ok = startGame(b.game) && showPuzzle(b.game) && buildBare(b.bare, b.game);
        if (b.ok) {
            b.differing = differingPixels(b);
            noteRemovals(b);
        }
        if (!b.ok && b.game.error.empty()) b.game.error = SDL_GetError();
        return true;
    }();
    (void)built;
    return b;
}

void BM_QuestionScratchFrame(benchmark::State& state) {
    Both& b = both();
    if (!b.ok) return state.SkipWithError(b.game.error.c_str());
    Split split;
    for (auto _ : state) {
        state.PauseTiming();
        showPuzzle(b.game);
        state.ResumeTiming();
        for (const eng::TouchEvent& touch : b.game.path) gameFrame(b.game, touch, split);
    }
    const double frames = double(kFrames) * double(state.iterations());
    state.counters["frames"] = kFrames;
    state.counters["scratched"] = b.scratched;
    state.counters["step_us"] = split.stepNs / frames / 1000;
    state.counters["record_us"] = split.recordNs / frames / 1000;
    state.counters["draw_us"] = split.drawNs / frames / 1000;
}
BENCHMARK(BM_QuestionScratchFrame)->Unit(benchmark::kMillisecond);

void BM_BareSdlSameFrames(benchmark::State& state) {
    Both& b = both();
    if (!b.ok) return state.SkipWithError(b.game.error.c_str());
    for (auto _ : state) {
        for (int frame = 0; frame < kFrames; ++frame) bareFrame(b.bare, frame);
    }
    state.counters["frames"] = kFrames;
    state.counters["pixels_differing_from_game"] = b.differing;
}
BENCHMARK(BM_BareSdlSameFrames)->Unit(benchmark::kMillisecond);

std::string sceneOf(Game& g) {
    return g.app->state()["scene"].get<std::string>();
}

// A screen at rest, drawn every frame as with --draw-every-frame: the whole step and the draw.
__attribute__((noinline)) void settledFrame(Game& g) {
    g.app->engine().step();
    g.app->engine().video().render(g.app->engine().stage());
}

bool showSettled(Game& g, const std::string& scene) {
    if (sceneOf(g) != scene && !g.app->engine().scenes().gotoScene(scene)) return false;
    g.app->engine().advance(3000);
    return sceneOf(g) == scene;
}

void settledScreen(benchmark::State& state, const std::string& scene) {
    Both& b = both();
    if (!b.ok) return state.SkipWithError(b.game.error.c_str());
    if (!showSettled(b.game, scene)) {
        const std::string error = "no " + scene + " but '" + sceneOf(b.game) + "'";
        return state.SkipWithError(error.c_str());
    }
    for (auto _ : state) settledFrame(b.game);
    const eng::DrawStats drawn = b.game.app->engine().video().lastFrameStats();
    state.counters["copies"] = drawn.copies;
    state.counters["stretched"] = drawn.scaled;
    state.counters["resampled"] = drawn.resampled;
    state.counters["redrawn_px"] = double(drawn.redrawn);
}

void BM_ChooserSettledFrame(benchmark::State& state) {
    settledScreen(state, "scene_choose_level");
}
BENCHMARK(BM_ChooserSettledFrame)->Unit(benchmark::kMicrosecond);

void BM_TitleSettledFrame(benchmark::State& state) {
    settledScreen(state, "scene_title");
}
BENCHMARK(BM_TitleSettledFrame)->Unit(benchmark::kMicrosecond);

// From nothing to the first frame of the title drawn: the engine and the game made, start-up's
// frames run (the settings call unanswered, so the title comes at its time-out) and one draw.
// Argument 0: a first start, in a new data folder; 1: a later start, in the folder of one before
// (its kept pictures and saved data there).
bool startToTitle(Game& g) {
    g.app = game::App::create(gameOptions(g), &g.error);
    if (!g.app) return false;
    g.app->main();
    while (sceneOf(g) != "scene_title") g.app->engine().step();
    g.app->engine().video().render(g.app->engine().stage());
    return true;
}

void BM_StartToTitleFrame(benchmark::State& state) {
    const bool later = state.range(0) == 1;
    Game g;
    g.dir = tempDir();
    if (later && !startToTitle(g)) return state.SkipWithError(g.error.c_str());
    for (auto _ : state) {
        state.PauseTiming();
        g.app.reset();
        std::error_code ec;
        if (!later) {
            std::filesystem::remove_all(g.dir, ec);
            g.dir = tempDir();
        }
        state.ResumeTiming();
        if (!startToTitle(g)) return state.SkipWithError(g.error.c_str());
    }
    g.app.reset();
    std::error_code ec;
    std::filesystem::remove_all(g.dir, ec);
}
BENCHMARK(BM_StartToTitleFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One save of the puzzle in play with all 324 cover marks, synced to disk, with the argument's
// number of packs holding such a puzzle (the document holds them all).
// The cover's marks as the question screen hands them to the save, read afresh each time.
std::vector<game::SavedSplotch> marksOf(const eng::Group& cover) {
    std::vector<game::SavedSplotch> marks;
    for (const auto& mark : cover.children())
        marks.push_back({mark->x, mark->y, mark->rotation, mark->alpha});
    return marks;
}

void BM_SaveQuestionInPlayFullCover(benchmark::State& state) {
    Both& b = both();
    if (!b.ok) return state.SkipWithError(b.game.error.c_str());
    game::App& app = *b.game.app;
    auto cover = std::make_shared<eng::Group>();
    for (int i = 0; i < 324; ++i) {
        auto mark = std::make_shared<eng::Rect>(22, 22);
        mark->x = 39.4f + float(i % 18) * 13.44f;
        mark->y = 81.6f + float(i / 18) * 13.44f;
        mark->rotation = float((i * 37) % 360);
        mark->alpha = 1;
        cover->insert(mark);
    }
    std::vector<game::SavedTile> tiles;
    for (int i = 1; i <= 12; ++i) tiles.push_back({i, "Q", int(game::TileState::kUnused), -1});
    const auto& packs = app.gamedata->packs;
    app.progress->questionsInPlaySavedData = eng::Json::object();
    for (int64_t other = 1; other < state.range(0); ++other) {
        const auto& pack = *packs[size_t(other) % packs.size()];
        app.progress->saveQuestionInPlay(pack, *pack.things[0], tiles, marksOf(*cover), "______",
                                         false, 324, 1);
    }
    const auto& pack = *packs[0];
    const auto& thing = *pack.things[0];
    for (auto _ : state)
        app.progress->saveQuestionInPlay(pack, thing, tiles, marksOf(*cover), "______", false, 324,
                                         1);
    state.counters["packs_in_play"] = double(app.progress->questionsInPlaySavedData.size());
}
BENCHMARK(BM_SaveQuestionInPlayFullCover)->Arg(1)->Arg(11)->Unit(benchmark::kMicrosecond);

}  // namespace

// A fixed number of frames of one variant, for callgrind to count inside gameFrame, bareFrame or
// settledFrame only: the first N frames of the finger's path (N of the bare loop's), or N settled
// frames of a screen.
int fixedFrames(const std::string& variant, int frames, const std::string& screenshot) {
    Both& b = both();
    if (!b.ok) {
        std::fprintf(stderr, "%s\n", b.game.error.c_str());
        return 1;
    }
    Split split;
    auto& engine = b.game.app->engine();
    // Two draws first, outside the counted functions: the masks and texts made, the turns kept.
    auto warmUp = [&] {
        for (int i = 0; i < 2; ++i) engine.video().render(engine.stage());
    };
    if (variant == "question") {
        showPuzzle(b.game);
        warmUp();
        for (int i = 0; i < frames; ++i) gameFrame(b.game, b.game.path[size_t(i)], split);
    } else if (variant == "bare") {
        for (int i = 0; i < frames; ++i) bareFrame(b.bare, i);
    } else {
        if (!showSettled(b.game, "scene_" + variant)) return 1;
        warmUp();
        for (int i = 0; i < frames; ++i) settledFrame(b.game);
    }
    std::printf("%d %s frames\n", frames, variant.c_str());
    std::string error;
    if (!screenshot.empty() && variant != "bare" &&
        !engine.video().saveScreenshot(screenshot, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}

int main(int argc, char** argv) {
    std::string variant;
    int frames = 0;
    std::string screenshot;  // the last frame's picture, to compare builds
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--variant=", 10) == 0) variant = argv[i] + 10;
        if (std::strncmp(argv[i], "--frames=", 9) == 0) frames = std::atoi(argv[i] + 9);
        if (std::strncmp(argv[i], "--screenshot=", 13) == 0) screenshot = argv[i] + 13;
    }
    if (!variant.empty()) {
        const bool known = variant == "question" || variant == "bare" || variant == "title" ||
                           variant == "choose_level";
        if (!known || frames <= 0 || frames > kFrames) {
            std::fprintf(stderr,
                         "use --variant=question|bare|title|choose_level --frames=N (1 to %d)"
                         " [--screenshot=PNG]\n",
                         kFrames);
            return 2;
        }
        return fixedFrames(variant, frames, screenshot);
    }
    benchmark::Initialize(&argc, argv);
    // The game's frame over the bare loop's after the usual table.
    bench_support::RatioReporter reporter(
        "BM_QuestionScratchFrame", "BM_BareSdlSameFrames", [](double game, double bare) {
            std::printf("per frame: question %.0f us, bare SDL %.0f us\n", game / kFrames * 1000,
                        bare / kFrames * 1000);
            std::printf("question scratch frame / bare SDL frame, CPU time: %.3f\n", game / bare);
        });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::error_code ec;
    if (!both().game.dir.empty()) {
        both().game.app.reset();
        std::filesystem::remove_all(both().game.dir, ec);
    }
    return 0;
}
