// PNG files resampled row by row as they are read, against the whole decode shrunk afterwards.
#include "engine/sdl/png_rows.hpp"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/sdl/scale.hpp"

namespace {

namespace fs = std::filesystem;
using eng::sdl::decodePngAtSize;

using SurfacePtr = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

// A busy picture: colour and alpha change every texel, some texels clear.
std::vector<uint8_t> pattern(int w, int h, int channels) {
    std::vector<uint8_t> bytes;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int v[4] = {(x * 37 + y * 11) % 256, (x * 5 + y * 53) % 256, (x * y * 7) % 256,
                              (x + y) % 5 == 0 ? 0 : (x * 29 + y * 17) % 256};
            bytes.insert(bytes.end(), v, v + channels);
        }
    return bytes;
}

// A PNG of w x h written with libpng: colorType PNG_COLOR_TYPE_RGBA, _RGB or _GRAY.
void writePng(const fs::path& file, int w, int h, int colorType, bool interlaced) {
    const int channels = colorType == PNG_COLOR_TYPE_RGBA  ? 4
                         : colorType == PNG_COLOR_TYPE_RGB ? 3
                                                           : 1;
    const std::vector<uint8_t> bytes = pattern(w, h, channels);
    std::FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_TRUE(f);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, w, h, 8, colorType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_bytep> rows;
    for (int y = 0; y < h; ++y)
        rows.push_back(const_cast<png_bytep>(bytes.data()) + size_t(y) * w * channels);
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

uint32_t at(const SDL_Surface* s, int x, int y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                             y * s->pitch)[x];
}

// The most two pictures of one size differ by in any channel, each read in its own format.
int mostApart(const SDL_Surface* a, const SDL_Surface* b) {
    int most = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            Uint8 ca[4], cb[4];
            SDL_GetRGBA(at(a, x, y), a->format, &ca[0], &ca[1], &ca[2], &ca[3]);
            SDL_GetRGBA(at(b, x, y), b->format, &cb[0], &cb[1], &cb[2], &cb[3]);
            // A clear pixel has no colour to compare.
            for (int c = 0; c < (ca[3] == 0 && cb[3] == 0 ? 0 : 4); ++c)
                most = std::max(most, std::abs(int(ca[c]) - int(cb[c])));
        }
    return most;
}

class PngRows : public ::testing::Test {
  protected:
    fs::path dir = fs::temp_directory_path() / ("png_rows_test_" + std::to_string(getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    // The whole-picture path: SDL_image's decode, then the resampling.
    static SurfacePtr shrunkWhole(const fs::path& file, int w, int h) {
        SurfacePtr whole(IMG_Load(file.c_str()), SDL_FreeSurface);
        if (!whole) return {nullptr, SDL_FreeSurface};
        if (whole->w == w && whole->h == h) return whole;
        return {eng::sdl::scalePicture(whole.get(), w, h), SDL_FreeSurface};
    }
};

struct Case {
    int fileW, fileH, w, h, colorType;
    bool interlaced;
};

TEST_F(PngRows, StreamedAndWholeShrinkAgreeWithinOneLevel) {
    const Case cases[] = {
        {64, 64, 16, 16, PNG_COLOR_TYPE_RGBA, false},   // an even ratio
        {97, 61, 13, 9, PNG_COLOR_TYPE_RGBA, false},    // odd ratios, down and across apart
        {2048, 7, 450, 3, PNG_COLOR_TYPE_RGBA, false},  // the emblem's ratio across
        {33, 47, 50, 20, PNG_COLOR_TYPE_RGBA, false},   // grown across, shrunk down
        {40, 30, 17, 11, PNG_COLOR_TYPE_RGB, false},    // no alpha in the file
        {40, 30, 17, 11, PNG_COLOR_TYPE_GRAY, false},   // grey
        {45, 35, 12, 10, PNG_COLOR_TYPE_RGBA, true},    // interlaced: read whole, then shrunk
        {24, 18, 24, 18, PNG_COLOR_TYPE_RGBA, false},   // at its own size
        {9, 1, 3, 1, PNG_COLOR_TYPE_RGBA, false},       // one row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.fileW << "x" << c.fileH << " -> " << c.w << "x" << c.h << " type "
                     << c.colorType << (c.interlaced ? " interlaced" : ""));
        const fs::path file = dir / "p.png";
        writePng(file, c.fileW, c.fileH, c.colorType, c.interlaced);
        int askedW = 0, askedH = 0;
        eng::sdl::PngPicture streamed = decodePngAtSize(file, [&](int w, int h) {
            askedW = w;
            askedH = h;
            return std::pair{c.w, c.h};
        });
        ASSERT_TRUE(streamed.png);
        ASSERT_TRUE(streamed.picture) << streamed.error;
        EXPECT_EQ(std::pair(askedW, askedH), std::pair(c.fileW, c.fileH));
        EXPECT_EQ(std::pair(streamed.fileW, streamed.fileH), std::pair(c.fileW, c.fileH));
        ASSERT_EQ(std::pair(streamed.picture->w, streamed.picture->h), std::pair(c.w, c.h));
        SurfacePtr whole = shrunkWhole(file, c.w, c.h);
        ASSERT_TRUE(whole) << IMG_GetError();
        EXPECT_LE(mostApart(streamed.picture.get(), whole.get()), 1);
    }
}

// Cut short anywhere, or a byte changed inside the pixels: an error said, no picture, no crash;
// small files and large ones (resampled on a thread of their own).
TEST_F(PngRows, DamagedOrCutShortIsAnError) {
    for (const auto& [fileW, fileH] : {std::pair{300, 200}, std::pair{1200, 900}}) {
        SCOPED_TRACE(::testing::Message() << fileW << "x" << fileH);
        const fs::path good = dir / "good.png";
        writePng(good, fileW, fileH, PNG_COLOR_TYPE_RGBA, false);
        std::ifstream in(good, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        ASSERT_GT(bytes.size(), 1000u);
        std::string damaged = bytes;
        damaged[bytes.size() / 2] = char(~damaged[bytes.size() / 2]);
        const std::pair<std::string, std::string> files[] = {
            {"signature only", bytes.substr(0, 8)},
            {"header cut", bytes.substr(0, 20)},
            {"pixels cut", bytes.substr(0, bytes.size() / 2)},
            {"end cut", bytes.substr(0, bytes.size() - 12)},
            {"a byte changed", damaged},
        };
        for (const auto& [what, content] : files) {
            SCOPED_TRACE(what);
            const fs::path file = dir / "bad.png";
            std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
            for (const std::pair<int, int>& size : {std::pair{fileW, fileH}, std::pair{75, 50}}) {
                eng::sdl::PngPicture out = decodePngAtSize(file, [&](int, int) { return size; });
                EXPECT_TRUE(out.png);
                EXPECT_FALSE(out.picture);
                EXPECT_FALSE(out.error.empty());
            }
        }
    }
}

TEST_F(PngRows, OtherFilesAreNotTakenForPngs) {
    const fs::path jpeg = dir / "x.jpg";
    std::ofstream(jpeg, std::ios::binary) << "\xff\xd8\xff\xe0 not a png at all";
    EXPECT_FALSE(decodePngAtSize(jpeg, [](int w, int h) { return std::pair{w, h}; }).png);
    EXPECT_FALSE(decodePngAtSize(dir / "absent.png", [](int w, int h) {
                     return std::pair{w, h};
                 }).png);
}

}  // namespace
