// The headless video: what the tree looks like in pixels, pictures from storage, text layout.
#include "engine/video.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include "support/headless_video.hpp"
#include "support/temp_dir.hpp"

namespace {

using eng::Area;
using testing_support::headlessVideo;

const std::string kFont = "fonts/Roboto-Regular.ttf";

struct Rgb {
    int r, g, b;
};

std::shared_ptr<eng::Rect> rect(float x, float y, float w, float h, eng::Color fill) {
    auto r = std::make_shared<eng::Rect>(w, h);
    r->anchorX = r->anchorY = 0;
    r->x = x;
    r->y = y;
    r->fill = fill;
    return r;
}

struct Frame {
    std::vector<uint32_t> argb;
    int w = 0, h = 0;
    Rgb at(int x, int y) const {
        const uint32_t p = argb.at(static_cast<size_t>(y) * w + x);
        return {static_cast<int>(p >> 16 & 255), static_cast<int>(p >> 8 & 255),
                static_cast<int>(p & 255)};
    }
};

Frame draw(eng::Video& video, eng::Stage& stage) {
    video.render(stage);
    Frame f;
    EXPECT_TRUE(video.readPixels(f.argb, &f.w, &f.h));
    return f;
}

// A PNG of w x h pixels made by the headless video itself, painted with rects in content units
// (the content is letterboxed into the picture).
void writePng(const std::string& file, int w, int h,
              const std::vector<std::shared_ptr<eng::Rect>>& rects) {
    auto video = headlessVideo(1, "", "", w, h);
    eng::Stage stage;
    for (const auto& r : rects) stage.scenes().insert(r);
    video->render(stage);
    std::string error;
    ASSERT_TRUE(video->saveScreenshot(file, &error)) << error;
}

void writePng(const std::string& file, int w, int h, eng::Color color) {
    writePng(file, w, h, {rect(-5000, -5000, 10000, 10000, color)});
}

// A resource folder in dir holding `file`, w x h pixels, its left half `left` and its right half
// `right` (the content's middle, x = 160, splits it).
std::string halvesPicture(const testing_support::TempDir& dir, const std::string& file, int w,
                          int h, eng::Color left, eng::Color right) {
    const std::string res = dir.sub("res");
    std::filesystem::create_directories(std::filesystem::path(res + "/" + file).parent_path());
    writePng(res + "/" + file, w, h,
             {rect(-5000, -5000, 5160, 10000, left), rect(160, -5000, 5000, 10000, right)});
    return res;
}

#define EXPECT_RGB(frame, x, y, R, G, B)                   \
    do {                                                   \
        const Rgb px = (frame).at(x, y);                   \
        EXPECT_NEAR(px.r, R, 3) << "at " << x << "," << y; \
        EXPECT_NEAR(px.g, G, 3) << "at " << x << "," << y; \
        EXPECT_NEAR(px.b, B, 3) << "at " << x << "," << y; \
    } while (0)

}  // namespace

TEST(VideoTest, DrawsContentUnitsAsDevicePixels) {
    auto video = headlessVideo(2, GLIMMERLO_RESOURCE_DIR);
    ASSERT_TRUE(video);
    eng::Stage stage;
    stage.scenes().insert(rect(100, 50, 10, 20, {1, 0, 0, 1}));
    const Frame f = draw(*video, stage);
    ASSERT_EQ(f.w, 640);
    ASSERT_EQ(f.h, 960);
    EXPECT_RGB(f, 200, 100, 255, 0, 0);
    EXPECT_RGB(f, 219, 139, 255, 0, 0);
    EXPECT_RGB(f, 199, 100, 0, 0, 0);
    EXPECT_RGB(f, 220, 139, 0, 0, 0);
    EXPECT_RGB(f, 200, 140, 0, 0, 0);
    const eng::WindowMetrics m = video->metrics();
    EXPECT_EQ(m.scale, 2);
    EXPECT_EQ(m.originX, 0);
    EXPECT_EQ(m.originY, 0);
    EXPECT_EQ(video->imageSuffixScale(), 2);
}

TEST(VideoTest, LetterboxesATallerScreenAndShowsTheMargins) {
    // A 640 x 1136 phone: 44 units of margin above and below the content.
    auto video = headlessVideo(2, GLIMMERLO_RESOURCE_DIR, "", 640, 1136);
    ASSERT_TRUE(video);
    const eng::WindowMetrics m = video->metrics();
    EXPECT_EQ(m.scale, 2);
    EXPECT_EQ(m.originX, 0);
    EXPECT_EQ(m.originY, -44);
    eng::Stage stage;
    stage.scenes().insert(rect(0, 0, 320, 480, {1, 1, 1, 1}));
    stage.scenes().insert(rect(0, -44, 320, 10, {0, 0, 1, 1}));  // in the top margin
    const Frame f = draw(*video, stage);
    EXPECT_RGB(f, 10, 0, 0, 0, 255);
    EXPECT_RGB(f, 10, 87, 0, 0, 0);
    EXPECT_RGB(f, 10, 88, 255, 255, 255);
    EXPECT_RGB(f, 639, 1047, 255, 255, 255);
    EXPECT_RGB(f, 639, 1048, 0, 0, 0);
}

TEST(VideoTest, TurnsClipsAndBlendsObjects) {
    auto video = headlessVideo(2, GLIMMERLO_RESOURCE_DIR);
    ASSERT_TRUE(video);
    eng::Stage stage;
    // A 40-unit square turned 45 degrees about its centre (100, 100): its corners are cut away.
    auto turned = std::make_shared<eng::Rect>(40, 40);
    turned->x = turned->y = 100;
    turned->rotation = 45;
    turned->fill = {0, 1, 0, 1};
    stage.scenes().insert(turned);
    // Children show only inside the group's clip.
    auto clipped = std::make_shared<eng::Group>();
    clipped->x = 200;
    clipped->y = 20;
    clipped->setClip(0, 0, 10, 10);
    clipped->insert(rect(-20, -20, 60, 60, {1, 1, 1, 1}));
    stage.scenes().insert(clipped);
    // Half-transparent red over black, under a half-transparent group: a quarter of red.
    auto faded = std::make_shared<eng::Group>();
    faded->alpha = 0.5f;
    faded->insert(rect(10, 300, 10, 10, {1, 0, 0, 0.5f}));
    stage.scenes().insert(faded);

    const Frame f = draw(*video, stage);
    EXPECT_RGB(f, 200, 200, 0, 255, 0);  // centre
    EXPECT_RGB(f, 200, 245, 0, 255, 0);  // the diagonal reaches 28 units down
    EXPECT_RGB(f, 162, 162, 0, 0, 0);    // where the unturned corner would be
    EXPECT_RGB(f, 401, 41, 255, 255, 255);
    EXPECT_RGB(f, 418, 58, 255, 255, 255);
    EXPECT_RGB(f, 398, 41, 0, 0, 0);
    EXPECT_RGB(f, 421, 41, 0, 0, 0);
    EXPECT_RGB(f, 401, 61, 0, 0, 0);
    EXPECT_RGB(f, 25, 605, 64, 0, 0);
}

TEST(VideoTest, RoundedRectsHaveRoundCornersAndStrokes) {
    auto video = headlessVideo(2, GLIMMERLO_RESOURCE_DIR);
    ASSERT_TRUE(video);
    eng::Stage stage;
    auto panel = rect(10, 10, 100, 60, {1, 1, 1, 1});
    panel->cornerRadius = 20;
    panel->strokeWidth = 4;
    panel->strokeColor = {1, 0, 0, 1};
    stage.scenes().insert(panel);
    const Frame f = draw(*video, stage);
    EXPECT_RGB(f, 22, 22, 0, 0, 0);         // cut off by the corner
    EXPECT_RGB(f, 120, 80, 255, 255, 255);  // inside
    EXPECT_RGB(f, 120, 20, 255, 0, 0);      // on the top edge's stroke
    EXPECT_RGB(f, 20, 80, 255, 0, 0);       // on the left edge's stroke
}

TEST(VideoTest, PicksTheImageVariantForTheDeviceScale) {
    testing_support::TempDir dir;
    const std::string res = dir.sub("res"), docs = dir.sub("docs");
    std::filesystem::create_directories(res + "/images");
    std::filesystem::create_directories(docs);
    writePng(res + "/images/box.png", 4, 4, {1, 0, 0, 1});
    writePng(res + "/images/box@2x.png", 8, 8, {0, 1, 0, 1});
    writePng(docs + "/photo.png", 6, 3, {0, 0, 1, 1});
    std::ofstream(res + "/images/broken.png") << "not a picture";

    struct Case {
        float scale;
        Rgb colour;
    };
    for (const Case& c : {Case{1, {255, 0, 0}}, Case{2, {0, 255, 0}}, Case{4, {0, 255, 0}}}) {
        SCOPED_TRACE(c.scale);
        auto video = headlessVideo(c.scale, res, docs);
        ASSERT_TRUE(video);
        EXPECT_EQ(video->imageSuffixScale(), c.scale);
        auto box = video->newImage("images/box.png", Area::kResources);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->width(), 4);  // the picture's own size in content units
        EXPECT_EQ(box->height(), 4);
        box->anchorX = box->anchorY = 0;
        eng::Stage stage;
        stage.scenes().insert(box);
        const Frame f = draw(*video, stage);
        const int inside = static_cast<int>(2 * c.scale);
        EXPECT_RGB(f, inside, inside, c.colour.r, c.colour.g, c.colour.b);
        EXPECT_RGB(f, static_cast<int>(4 * c.scale), inside, 0, 0, 0);
    }

    auto video = headlessVideo(2, res, docs);
    ASSERT_TRUE(video);
    auto sized = video->newImage("images/box.png", Area::kResources, 30, 10);
    ASSERT_TRUE(sized);
    EXPECT_EQ(sized->width(), 30);
    EXPECT_EQ(sized->height(), 10);
    auto photo = video->newImage("photo.png", Area::kDocuments);
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->width(), 6);  // no "@2x" file: the plain one at one pixel a unit
    EXPECT_FALSE(video->newImage("photo.png", Area::kResources));
    EXPECT_FALSE(video->newImage("images/missing.png", Area::kResources, 10, 10));
    EXPECT_FALSE(video->newImage("images/broken.png", Area::kResources, 10, 10));
    EXPECT_FALSE(video->newImage("../docs/photo.png", Area::kResources));
    EXPECT_FALSE(video->newImage("/etc/passwd", Area::kDocuments));
}

TEST(VideoTest, TintsMirrorsAndTurnsImages) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.sub("images"));
    writePng(dir.sub("images/white.png"), 10, 10, {1, 1, 1, 1});
    // Blue along the top quarter, below it the left half red and the right half green (the
    // 20-pixel square shows the content from -80 to 400 across).
    writePng(
        dir.sub("images/halves.png"), 20, 20,
        {rect(-1000, -1000, 1160, 3000, {1, 0, 0, 1}), rect(160, -1000, 1000, 3000, {0, 1, 0, 1}),
         rect(-1000, -1000, 3000, 1120, {0, 0, 1, 1})});
    auto video = headlessVideo(2, dir.path());
    ASSERT_TRUE(video);

    eng::Stage flat;
    auto tinted = video->newImage("images/white.png", Area::kResources, 20, 20);
    ASSERT_TRUE(tinted);
    tinted->anchorX = tinted->anchorY = 0;
    tinted->setFillColor({0, 1, 0, 1});
    flat.scenes().insert(tinted);
    // Mirrored about its left edge: it covers 40..60 to the left of x = 60.
    auto mirrored = video->newImage("images/white.png", Area::kResources, 20, 20);
    mirrored->anchorX = mirrored->anchorY = 0;
    mirrored->x = 60;
    mirrored->xScale = -1;
    flat.scenes().insert(mirrored);
    const Frame f = draw(*video, flat);
    EXPECT_RGB(f, 20, 20, 0, 255, 0);
    EXPECT_RGB(f, 90, 20, 255, 255, 255);
    EXPECT_RGB(f, 130, 20, 0, 0, 0);

    // A 40-unit square turned 45 degrees about its centre (100, 100): a diamond.
    eng::Stage diamond;
    auto square = video->newImage("images/white.png", Area::kResources, 40, 40);
    ASSERT_TRUE(square);
    square->x = square->y = 100;
    square->rotation = 45;
    diamond.scenes().insert(square);
    // The first draw turns the picture on the spot, later ones use the turned copy kept.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        const Frame d = draw(*video, diamond);
        EXPECT_RGB(d, 200, 200, 255, 255, 255);
        EXPECT_RGB(d, 220, 220, 255, 255, 255);
        EXPECT_RGB(d, 236, 236, 0, 0, 0);        // the unturned corner is empty
        EXPECT_RGB(d, 200, 253, 255, 255, 255);  // the lower tip reaches 56 pixels down
        EXPECT_RGB(d, 200, 260, 0, 0, 0);
    }

    struct Case {
        const char* what;
        float xScale;
        Rgb above, below;
    };
    // Turned a quarter clockwise, the left half goes up and the top to the right; mirrored
    // first, the left half goes down.
    const Rgb red{255, 0, 0}, green{0, 255, 0};
    for (const Case& c :
         {Case{"turned", 1, red, green}, Case{"mirrored and turned", -1, green, red}}) {
        SCOPED_TRACE(c.what);
        eng::Stage stage;
        auto halves = video->newImage("images/halves.png", Area::kResources, 40, 40);
        ASSERT_TRUE(halves);
        halves->x = halves->y = 100;
        halves->rotation = 90;
        halves->xScale = c.xScale;
        stage.scenes().insert(halves);
        for (int pass = 0; pass < 2; ++pass) {
            const Frame f = draw(*video, stage);
            EXPECT_RGB(f, 200, 170, c.above.r, c.above.g, c.above.b);
            EXPECT_RGB(f, 200, 230, c.below.r, c.below.g, c.below.b);
            EXPECT_RGB(f, 230, 200, 0, 0, 255);
            EXPECT_RGB(f, 200, 245, 0, 0, 0);
        }
    }
}

TEST(VideoTest, MeasuresAndWrapsTexts) {
    auto video = headlessVideo(2, GLIMMERLO_RESOURCE_DIR);
    ASSERT_TRUE(video);
    const eng::TextStyle line{kFont, 20};
    const eng::TextSize one = video->measureText(line, "Hello");
    const eng::TextSize two = video->measureText(line, "Hello Hello");
    EXPECT_GT(one.width, 20);
    EXPECT_LT(one.width, 100);
    EXPECT_GT(two.width, 2 * one.width);
    EXPECT_GT(one.height, 20);
    EXPECT_LT(one.height, 30);
    EXPECT_EQ(video->measureText(line, "").width, 0);

    eng::TextStyle wrapped = line;
    wrapped.wrapWidth = 70;
    const eng::TextSize box = video->measureText(wrapped, "Hello Hello Hello");
    EXPECT_EQ(box.width, 70);  // a wrapped text is as wide as its box
    EXPECT_GT(box.height, 2.5f * one.height);
    const eng::TextSize lines = video->measureText(line, "Hello\nHello");
    EXPECT_EQ(lines.width, one.width);
    EXPECT_GT(lines.height, 1.8f * one.height);
    // A word longer than the box is broken inside.
    EXPECT_GT(video->measureText(wrapped, "Hellohellohellohello").height, 1.8f * one.height);

    auto text = video->newText(line, "Hello");
    EXPECT_EQ(text->width(), one.width);
    text->setText("Hello Hello");
    EXPECT_EQ(text->width(), two.width);

    const eng::TextStyle missing{"fonts/none.ttf", 20};
    EXPECT_EQ(video->measureText(missing, "Hello").width, 0);
}

TEST(VideoTest, AlignsWrappedTextInItsBox) {
    auto video = headlessVideo(1, GLIMMERLO_RESOURCE_DIR);
    ASSERT_TRUE(video);
    // Columns of the frame that have any lit pixel, for a word in a 200-unit box at x 0.
    auto litRange = [&](eng::TextAlign align) {
        eng::Stage stage;
        eng::TextStyle style{kFont, 30, 200, align};
        auto text = video->newText(style, "Hi");
        text->anchorX = text->anchorY = 0;
        stage.scenes().insert(text);
        const Frame f = draw(*video, stage);
        int first = -1, last = -1;
        for (int x = 0; x < f.w; ++x)
            for (int y = 0; y < 60; ++y)
                if (f.at(x, y).r > 128) {
                    if (first < 0) first = x;
                    last = x;
                }
        struct Span {
            int first, last;
        };
        return Span{first, last};
    };
    const auto left = litRange(eng::TextAlign::kLeft);
    const auto centre = litRange(eng::TextAlign::kCenter);
    const auto right = litRange(eng::TextAlign::kRight);
    EXPECT_LT(left.first, 10);
    EXPECT_NEAR((centre.first + centre.last) / 2.0, 100, 4);
    EXPECT_GT(right.last, 190);
    EXPECT_LE(right.last, 200);
    // A missing font draws nothing and does not fail.
    eng::Stage stage;
    stage.scenes().insert(video->newText({"fonts/none.ttf", 20}, "Hi"));
    EXPECT_RGB(draw(*video, stage), 160, 240, 0, 0, 0);
}

TEST(VideoTest, SavesScreenshotsAsPng) {
    testing_support::TempDir dir;
    auto video = headlessVideo(2, GLIMMERLO_RESOURCE_DIR, dir.path());
    ASSERT_TRUE(video);
    eng::Stage stage;
    stage.scenes().insert(rect(0, 0, 160, 480, {1, 0, 1, 1}));
    video->render(stage);
    std::string error;
    ASSERT_TRUE(video->saveScreenshot(dir.sub("shot.png"), &error)) << error;
    auto shot = video->newImage("shot.png", Area::kDocuments);
    ASSERT_TRUE(shot);
    // A plain file shows at one unit a pixel, whatever the device scale.
    EXPECT_EQ(shot->width(), 640);
    EXPECT_EQ(shot->height(), 960);
    EXPECT_FALSE(video->saveScreenshot(dir.sub("no/such/dir/shot.png"), &error));
    EXPECT_NE(error.find("shot.png"), std::string::npos);
}

TEST(VideoTest, PicturesOutliveTheirVideoHarmlessly) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.sub("images"));
    writePng(dir.sub("images/white.png"), 4, 4, {1, 1, 1, 1});
    auto first = headlessVideo(1, dir.path());
    ASSERT_TRUE(first);
    auto image = first->newImage("images/white.png", Area::kResources, 50, 50);
    ASSERT_TRUE(image);
    auto text = first->newText({std::string(GLIMMERLO_RESOURCE_DIR) + "/" + kFont, 20}, "kept");
    first.reset();
    // Drawn by another video, the orphans show nothing instead of crashing.
    auto second = headlessVideo(1, dir.path());
    ASSERT_TRUE(second);
    eng::Stage stage;
    image->anchorX = image->anchorY = 0;
    stage.scenes().insert(image);
    stage.scenes().insert(text);
    EXPECT_RGB(draw(*second, stage), 10, 10, 0, 0, 0);
    EXPECT_GT(text->width(), 0);
}

TEST(VideoTest, SaysPlainlyWhenNoDisplayCanBeFound) {
    // The environment is put back as it was, whatever happens.
    struct Environment {
        std::vector<std::pair<std::string, std::optional<std::string>>> saved;
        Environment() {
            for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
                const char* value = std::getenv(name);
                saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
            }
        }
        ~Environment() {
            for (const auto& [name, value] : saved) {
                if (value)
                    setenv(name.c_str(), value->c_str(), 1);
                else
                    unsetenv(name.c_str());
            }
        }
    } environment;
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // SDL has no such driver; or, left to choose, it would fall back to an invisible window.
    for (const char* driver : {"no_such_driver", ""}) {
        SCOPED_TRACE(driver);
        if (*driver)
            setenv("SDL_VIDEODRIVER", driver, 1);
        else
            unsetenv("SDL_VIDEODRIVER");
        eng::VideoOptions options;
        options.resourceDir = GLIMMERLO_RESOURCE_DIR;
        std::string error;
        auto video = eng::Video::create(options, &error);
        EXPECT_FALSE(video);
        EXPECT_EQ(error.rfind("no display found", 0), 0u) << error;
    }
}

// A file is kept at the size it is drawn at, so a steady frame copies it 1:1; the same file
// shown at two sizes is kept twice, and one shown at its own size once.
TEST(VideoTest, KeepsEachPictureAtItsDrawnSize) {
    testing_support::TempDir dir;
    // Green left half, red right half, 64 x 32 pixels.
    const std::string res =
        halvesPicture(dir, "images/big@2x.png", 64, 32, {0, 1, 0, 1}, {1, 0, 0, 1});
    auto video = headlessVideo(2, res);
    ASSERT_TRUE(video);
    struct Case {
        float w, h;
        int pixelW, pixelH;
    };
    for (const Case& c : {Case{8, 4, 16, 8}, Case{32, 16, 64, 32}, Case{50, 10, 100, 20}}) {
        SCOPED_TRACE(c.w);
        auto image = video->newImage("images/big.png", Area::kResources, c.w, c.h);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->texture()->pixelWidth(), c.pixelW);
        EXPECT_EQ(image->texture()->pixelHeight(), c.pixelH);
        image->anchorX = image->anchorY = 0;
        image->x = 10;
        image->y = 10;
        eng::Stage stage;
        stage.scenes().insert(image);
        const Frame f = draw(*video, stage);
        EXPECT_EQ(video->lastFrameStats().scaled, 0);
        EXPECT_EQ(video->lastFrameStats().copies, 1);
        EXPECT_RGB(f, 20 + c.pixelW / 4, 20 + c.pixelH / 2, 0, 255, 0);
        EXPECT_RGB(f, 20 + c.pixelW * 3 / 4, 20 + c.pixelH / 2, 255, 0, 0);
    }
    auto own = video->newImage("images/big.png", Area::kResources);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->width(), 32);
    EXPECT_EQ(own->texture()->pixelWidth(), 64);
    auto again = video->newImage("images/big.png", Area::kResources, 8, 4);
    auto first = video->newImage("images/big.png", Area::kResources, 8, 4);
    EXPECT_EQ(again->texture(), first->texture()) << "one kept copy a size";

    // Grown by its transform, it is stretched by the renderer, and said so.
    eng::Stage stage;
    first->xScale = first->yScale = 1.5f;
    stage.scenes().insert(first);
    draw(*video, stage);
    EXPECT_EQ(video->lastFrameStats().scaled, 1);
}

// A large picture whose size changes every frame (a pulse) is scaled by the engine straight
// into the stage's kept picture from its second such draw on, and looks as the renderer's
// stretch does.
TEST(VideoTest, APictureThatChangesSizeEveryFrameIsResampledIntoTheKeptPicture) {
    testing_support::TempDir dir;
    const std::string res =
        halvesPicture(dir, "images/glow.png", 300, 300, {0, 1, 0, 1}, {1, 0, 0, 1});
    auto video = headlessVideo(1, res);
    ASSERT_TRUE(video);
    auto image = video->newImage("images/glow.png", Area::kResources);
    ASSERT_TRUE(image);
    image->x = 160;
    image->y = 240;
    eng::Stage kept, whole;
    kept.scenes().insert(image);
    for (float scale : {0.9f, 0.95f, 1.05f, 0.8f}) {
        SCOPED_TRACE(scale);
        image->xScale = image->yScale = scale;
        const Frame f = draw(*video, kept);
        const eng::DrawStats stats = video->lastFrameStats();
        EXPECT_EQ(stats.scaled, 1);
        EXPECT_EQ(stats.resampled, scale == 0.9f ? 0 : 1) << "the first by the renderer";
        const int half = static_cast<int>(150 * scale);
        EXPECT_RGB(f, 160 - half / 2, 240, 0, 255, 0);
        EXPECT_RGB(f, 160 + half / 2, 240, 255, 0, 0);
        EXPECT_RGB(f, 160, 240 - half - 3, 0, 0, 0);
        // The same tree drawn whole, uncached: the renderer stretches the picture.
        whole.root().cached = false;
        whole.scenes().insert(image);
        const Frame stretched = draw(*video, whole);
        EXPECT_EQ(video->lastFrameStats().resampled, 0);
        int apart = 0;
        for (size_t i = 0; i < f.argb.size(); ++i)
            for (int shift : {0, 8, 16})
                apart += std::abs(int(f.argb[i] >> shift & 255) -
                                  int(stretched.argb[i] >> shift & 255)) > 8;
        EXPECT_LT(apart, 2 * half * 8) << "at most the edges, a few pixels deep";
        kept.scenes().insert(image);
    }
}

namespace {

TEST(WindowPlace, KeptWholeOnTheDisplayNearestItsCentre) {
    using eng::WindowPlace;
    const std::vector<WindowPlace> two = {{0, 0, 1280, 1024}, {1280, 0, 1920, 1080}};
    struct Case {
        const char* what;
        WindowPlace wanted, kept;
    } cases[] = {
        {"inside stays", {100, 150, 400, 600}, {100, 150, 400, 600}},
        {"over the right edge of the last", {3100, 300, 400, 600}, {2800, 300, 400, 600}},
        {"above the top", {100, -500, 400, 600}, {100, 0, 400, 600}},
        {"centre on the second", {1500, 100, 640, 960}, {1500, 100, 640, 960}},
        {"straddling, centre on the first", {1000, 0, 500, 600}, {780, 0, 500, 600}},
        {"taller than the screen", {10, 10, 640, 2000}, {10, 0, 640, 1024}},
        {"far away to the left", {-9000, 5000, 400, 600}, {0, 424, 400, 600}},
        {"too small to play in", {10, 10, 20, 30}, {10, 10, 160, 240}},
    };
    for (const Case& c : cases) {
        const WindowPlace kept = eng::keptOnScreen(c.wanted, two);
        EXPECT_EQ(kept.x, c.kept.x) << c.what;
        EXPECT_EQ(kept.y, c.kept.y) << c.what;
        EXPECT_EQ(kept.width, c.kept.width) << c.what;
        EXPECT_EQ(kept.height, c.kept.height) << c.what;
    }
    // No display known: the place as it was.
    const WindowPlace lone = eng::keptOnScreen({-50, -60, 70, 80}, {});
    EXPECT_EQ(lone.x, -50);
    EXPECT_EQ(lone.height, 80);
}

TEST(WindowPlace, AHeadlessScreenHasNoWindow) {
    auto video = headlessVideo();
    ASSERT_TRUE(video);
    EXPECT_FALSE(video->windowPlace());
    video->hideWindow();  // nothing to hide, and no harm
}

}  // namespace

namespace {

// A small scene of every kind of object, to change one thing in.
struct Scene {
    eng::Stage stage;
    std::shared_ptr<eng::Image> splotch, turned;
    std::shared_ptr<eng::Rect> box;
    std::shared_ptr<eng::Text> label;
    std::shared_ptr<eng::Group> window;

    explicit Scene(eng::Video& video) {
        stage.scenes().insert(rect(0, 0, 320, 480, {0.2f, 0.3f, 0.4f, 1}));
        splotch = video.newImage("images/white_splotch_22.png", Area::kResources, 22, 22);
        turned = video.newImage("images/white_splotch_22.png", Area::kResources, 22, 22);
        splotch->x = 60;
        splotch->y = 60;
        turned->x = 70;
        turned->y = 66;
        turned->rotation = 33;
        box = rect(100, 40, 60, 30, {1, 0.5f, 0, 1});
        box->cornerRadius = 8;
        box->strokeWidth = 2;
        label = video.newText({kFont, 16}, "Layer");
        label->x = 160;
        label->y = 200;
        label->embossed = true;
        window = std::make_shared<eng::Group>();
        window->x = 200;
        window->y = 300;
        window->setClip(0, 0, 50, 50);
        window->insert(rect(-10, -10, 40, 40, {0, 1, 0, 1}));
        for (const eng::ObjectPtr& o :
             {eng::ObjectPtr(splotch), eng::ObjectPtr(turned), eng::ObjectPtr(box),
              eng::ObjectPtr(label), eng::ObjectPtr(window)})
            stage.scenes().insert(o);
    }
};

}  // namespace

// The stage is drawn through a picture kept between frames; whatever changes under it shows in
// the very next frame, exactly as a draw of the whole tree shows it.
TEST(VideoTest, AChangeUnderACachedGroupShowsInTheNextFrame) {
    auto video = headlessVideo(2, GLIMMERLO_RESOURCE_DIR);
    ASSERT_TRUE(video);
    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
    };
    const Case cases[] = {
        {"nothing", [](Scene&) {}},
        {"moved", [](Scene& s) { s.splotch->x += 31.5f; }},
        {"turned picture moved", [](Scene& s) { s.turned->y += 100; }},
        {"faded", [](Scene& s) { s.splotch->alpha = 0.4f; }},
        {"tinted",
         [](Scene& s) {
             s.splotch->fill = {1, 0, 0, 1};
         }},
        {"hidden", [](Scene& s) { s.box->isVisible = false; }},
        {"removed", [](Scene& s) { s.turned->removeSelf(); }},
        {"added",
         [](Scene& s) {
             s.window->insert(rect(5, 5, 10, 10, {1, 1, 1, 1}));
         }},
        {"to the back", [](Scene& s) { s.splotch->toBack(); }},
        {"under the other", [](Scene& s) { s.turned->toBack(); }},
        {"recoloured stroke",
         [](Scene& s) {
             s.box->strokeColor = {0, 0, 1, 1};
         }},
        {"new words", [](Scene& s) { s.label->setText("Layered"); }},
        {"clip moved", [](Scene& s) { s.window->clipX = 20; }},
        {"group grown", [](Scene& s) { s.window->xScale = 1.5f; }},
        {"group moved", [](Scene& s) { s.window->y -= 250; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene(*video);
        draw(*video, scene.stage);
        draw(*video, scene.stage);
        c.change(scene);
        const Frame next = draw(*video, scene.stage);
        scene.stage.root().cached = false;
        const Frame whole = draw(*video, scene.stage);
        ASSERT_EQ(next.argb.size(), whole.argb.size());
        size_t apart = 0;
        for (size_t i = 0; i < next.argb.size(); ++i) apart += next.argb[i] != whole.argb[i];
        EXPECT_EQ(apart, 0u);
    }
}

// Only what changed is drawn again, and a frame without a change draws nothing again.
TEST(VideoTest, ACachedGroupDrawsAgainOnlyWhereItChanged) {
    auto video = headlessVideo(2, GLIMMERLO_RESOURCE_DIR);
    ASSERT_TRUE(video);
    Scene scene(*video);
    draw(*video, scene.stage);
    EXPECT_EQ(video->lastFrameStats().redrawn, 640 * 960);
    draw(*video, scene.stage);  // the turn seen once, drawn again from its kept copy
    draw(*video, scene.stage);
    EXPECT_EQ(video->lastFrameStats().redrawn, 0);
    scene.splotch->x += 1;
    draw(*video, scene.stage);
    // The splotch's 44 pixels and one more, with the edges' margins.
    EXPECT_GT(video->lastFrameStats().redrawn, 44 * 44);
    EXPECT_LT(video->lastFrameStats().redrawn, 54 * 54);
    EXPECT_EQ(video->lastFrameStats().copies, 2) << "the splotch and the turned one it overlaps";
}

// Tiles, each a picture with a smaller one on it, turning to a new angle every frame: both are
// turned by the renderer each time and ask to be drawn again next frame. Those boxes join the
// frame's other areas; they do not pile up frame on frame (which doubled a frame's work every
// frame, till the window froze).
TEST(VideoTest, PicturesTurningEveryFrameKeepTheRedrawAroundThem) {
    auto video = headlessVideo(2, GLIMMERLO_RESOURCE_DIR);
    ASSERT_TRUE(video);
    eng::Stage stage;
    constexpr int kTiles = 6;
    std::vector<std::shared_ptr<eng::Group>> tiles;
    for (int i = 0; i < kTiles; ++i) {
        auto tile = std::make_shared<eng::Group>();
        for (auto [file, side] : {std::pair{"images/letter_choice_button_f_86x86.png", 43.0f},
                                  std::pair{"images/coin_66x66.png", 20.0f}}) {
            auto picture = video->newImage(file, Area::kResources, side, side);
            ASSERT_TRUE(picture);
            tile->insert(picture);
        }
        tile->x = 30 + 45.0f * float(i);
        tile->y = 100;
        stage.scenes().insert(tile);
        tiles.push_back(tile);
    }
    draw(*video, stage);
    // The row turned any way: 6 x 45 by 61 units, 540 x 122 pixels, and the edges' margins.
    constexpr long kAroundRow = 580 * 140;
    for (int frame = 1; frame <= 20; ++frame) {
        for (const auto& tile : tiles) tile->rotation = 7.0f * float(frame);
        draw(*video, stage);
        SCOPED_TRACE(frame);
        // Each of the twelve pictures turned once: not again for every box it asked for.
        ASSERT_LE(video->lastFrameStats().turned, 2 * kTiles);
        ASSERT_LE(video->lastFrameStats().redrawn, kAroundRow);
    }
}

// Black is filled only where no opaque picture covers it: not under an opaque background
// picture drawn again, and not on the screen when the stage's kept picture covers all of it. The
// pixels stay those of a draw of the whole tree.
TEST(VideoTest, ClearsOnlyWhatNoOpaquePictureCovers) {
    testing_support::TempDir dir;
    const std::string res =
        halvesPicture(dir, "images/wall.png", 640, 960, {1, 0, 0, 1}, {0, 0, 1, 1});
    auto video = headlessVideo(2, res);
    ASSERT_TRUE(video);
    struct Case {
        const char* what;
        std::function<void(eng::Image& wall, eng::Group& frame)> change;
        bool black;  // some black filled in the changed frame
    };
    const Case cases[] = {
        {"a box moved over the wall", [](eng::Image&, eng::Group&) {}, false},
        {"the wall faded", [](eng::Image& w, eng::Group&) { w.alpha = 0.5f; }, true},
        {"the wall moved off an edge", [](eng::Image& w, eng::Group&) { w.x += 20; }, true},
        {"the wall turned", [](eng::Image& w, eng::Group&) { w.rotation = 1; }, true},
        {"the wall tinted",
         [](eng::Image& w, eng::Group&) {
             w.fill = {1, 0.5f, 1, 1};
         },
         false},
        {"the wall in a clip",
         [](eng::Image&, eng::Group& f) { f.setClip(-1000, -1000, 1110, 2000); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Stage stage;
        auto frame = std::make_shared<eng::Group>();
        auto wall = video->newImage("images/wall.png", Area::kResources, 320, 480);
        ASSERT_TRUE(wall);
        wall->anchorX = wall->anchorY = 0;
        frame->insert(wall);
        auto box = rect(100, 100, 40, 40, {0, 1, 0, 0.5f});
        stage.scenes().insert(frame);
        stage.scenes().insert(box);
        draw(*video, stage);
        EXPECT_EQ(video->lastFrameStats().cleared, 0) << "the first frame too";
        box->x += 15;
        c.change(*wall, *frame);
        const Frame next = draw(*video, stage);
        EXPECT_GT(video->lastFrameStats().redrawn, 0);
        EXPECT_EQ(video->lastFrameStats().cleared > 0, c.black);
        stage.root().cached = false;
        const Frame whole = draw(*video, stage);
        EXPECT_EQ(video->lastFrameStats().cleared, 640 * 960) << "drawn whole over black";
        ASSERT_EQ(next.argb.size(), whole.argb.size());
        size_t apart = 0;
        for (size_t i = 0; i < next.argb.size(); ++i) apart += next.argb[i] != whole.argb[i];
        EXPECT_EQ(apart, 0u);
    }
}

// Headless, the screen is the stage's kept picture: another stage drawn on it in between makes
// the first draw itself whole again, not show what the other left there.
TEST(VideoTest, AStageDrawnAfterAnotherOnTheSameScreenIsDrawnWholeAgain) {
    auto video = headlessVideo(2, GLIMMERLO_RESOURCE_DIR);
    ASSERT_TRUE(video);
    Scene first(*video), other(*video);
    other.box->x += 40;
    other.label->setText("Other");
    draw(*video, first.stage);  // the turn seen once, drawn again from its kept copy
    const Frame before = draw(*video, first.stage);
    const Frame between = draw(*video, other.stage);
    const Frame after = draw(*video, first.stage);
    EXPECT_EQ(video->lastFrameStats().redrawn, 640 * 960);
    EXPECT_NE(between.argb, before.argb);
    EXPECT_EQ(after.argb, before.argb);
}

// A picture far larger than it is drawn is kept at its drawn size, and the next start reads
// that copy; a copy that no longer matches (damaged, cut short, its file changed) is made anew.
TEST(VideoTest, KeepsALargePictureAtItsDrawnSizeForTheNextStart) {
    testing_support::TempDir dir;
    const std::string res =
        halvesPicture(dir, "images/huge.png", 1024, 1024, {0, 1, 0, 1}, {1, 0, 0, 1});
    const std::string kept = dir.sub("kept"), file = res + "/images/huge.png";
    const auto start = [&] { return headlessVideo(2, res, "", 0, 0, kept); };
    const auto copies = [&] {
        std::vector<std::filesystem::path> out;
        if (std::filesystem::exists(kept))
            for (const auto& entry : std::filesystem::recursive_directory_iterator(kept))
                if (entry.is_regular_file()) out.push_back(entry.path());
        return out;
    };
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> damage;
    };
    const auto rewrite = [](const std::filesystem::path& copy, auto edit) {
        std::string bytes;
        {
            std::ifstream in(copy, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        edit(bytes);
        std::ofstream(copy, std::ios::binary | std::ios::trunc) << bytes;
    };
    const Case cases[] = {
        {"made on the first start", nullptr},
        {"read as it is", [](const std::filesystem::path&) {}},
        {"a pixel damaged",
         [&](const std::filesystem::path& p) {
             rewrite(p, [](std::string& b) { b[b.size() / 2] ^= 0x40; });
         }},
        {"cut short",
         [&](const std::filesystem::path& p) { std::filesystem::resize_file(p, 100); }},
        {"empty", [&](const std::filesystem::path& p) { std::filesystem::resize_file(p, 0); }},
        {"its file changed since",
         [&](const std::filesystem::path&) {
             std::filesystem::last_write_time(
                 file, std::filesystem::last_write_time(file) + std::chrono::seconds(5));
         }},
        // Only a copy that is read can show the picture of a file that no longer decodes.
        {"read instead of its file",
         [&](const std::filesystem::path&) {
             const auto when = std::filesystem::last_write_time(file);
             rewrite(file, [](std::string& b) { std::fill(b.begin(), b.end(), '\0'); });
             std::filesystem::last_write_time(file, when);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.damage) {
            ASSERT_EQ(copies().size(), 1u);
            c.damage(copies().front());
        }
        auto video = start();
        ASSERT_TRUE(video);
        auto image = video->newImage("images/huge.png", Area::kResources, 40, 20);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->texture()->pixelWidth(), 80);
        EXPECT_EQ(image->texture()->pixelHeight(), 40);
        image->anchorX = image->anchorY = 0;
        eng::Stage stage;
        stage.scenes().insert(image);
        const Frame f = draw(*video, stage);
        EXPECT_RGB(f, 20, 20, 0, 255, 0);
        EXPECT_RGB(f, 60, 20, 255, 0, 0);
        ASSERT_EQ(copies().size(), 1u) << "one copy, whole again";
        EXPECT_GT(std::filesystem::file_size(copies().front()), 80u * 40 * 4);
    }
}

// A picture decoded ahead on a thread of its own is the same picture newImage would decode; a
// request for a file that is not there, or outside the resources, changes nothing, and a video
// that goes before its picture is asked for waits for the decoding to end.
TEST(VideoTest, APictureDecodedAheadIsTheSamePicture) {
    testing_support::TempDir dir;
    const std::string res =
        halvesPicture(dir, "images/wide@2x.png", 256, 128, {0, 0, 1, 1}, {1, 1, 0, 1});
    const auto picture = [&](bool ahead) {
        auto video = headlessVideo(2, res);
        if (ahead) {
            video->decodeAhead("images/wide.png", Area::kResources, 30, 15);
            video->decodeAhead("images/none.png", Area::kResources, 30, 15);
            video->decodeAhead("images/wide.png", Area::kDocuments, 30, 15);
        }
        auto image = video->newImage("images/wide.png", Area::kResources, 30, 15);
        EXPECT_TRUE(image);
        EXPECT_FALSE(video->newImage("images/none.png", Area::kResources, 30, 15));
        eng::Stage stage;
        if (image) stage.scenes().insert(image);
        return draw(*video, stage).argb;
    };
    const std::vector<uint32_t> ahead = picture(true);
    EXPECT_EQ(ahead, picture(false));
    auto video = headlessVideo(2, res);
    video->decodeAhead("images/wide.png", Area::kResources, 30, 15);
    video.reset();
}
