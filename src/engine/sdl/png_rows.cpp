#include "engine/sdl/png_rows.hpp"

#include <png.h>

#include <cstdio>
#include <vector>

#include "engine/sdl/scale.hpp"

namespace eng::sdl {

namespace {

// Wider or taller than any picture of ours: refused before anything is allocated.
constexpr png_uint_32 kMostSide = 8192;

struct Reader {
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    char error[200] = "";

    Reader() = default;
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    ~Reader() {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        if (file) std::fclose(file);
    }
};

// libpng reports a fault by jumping back to the function that set the jump: the functions that
// do (below) hold nothing that needs destroying, and return false at once when they land.
[[noreturn]] void onError(png_structp png, png_const_charp message) {
    auto* reader = static_cast<Reader*>(png_get_error_ptr(png));
    std::snprintf(reader->error, sizeof reader->error, "%s", message);
    png_longjmp(png, 1);
}

// A warning (an unknown chunk, a colour profile it skips) still decodes.
void onWarning(png_structp, png_const_charp) {}

// Reads the header and asks for 8-bit RGBA rows whatever the file holds.
bool readHeader(Reader& r, int* w, int* h, bool* interlaced) {
    if (setjmp(png_jmpbuf(r.png))) return false;
    png_init_io(r.png, r.file);
    png_set_user_limits(r.png, kMostSide, kMostSide);
    png_read_info(r.png, r.info);
    png_set_expand(r.png);
    png_set_strip_16(r.png);
    png_set_gray_to_rgb(r.png);
    png_set_add_alpha(r.png, 0xff, PNG_FILLER_AFTER);
    *interlaced = png_set_interlace_handling(r.png) > 1;
    png_read_update_info(r.png, r.info);
    *w = static_cast<int>(png_get_image_width(r.png, r.info));
    *h = static_cast<int>(png_get_image_height(r.png, r.info));
    return png_get_rowbytes(r.png, r.info) == png_get_image_width(r.png, r.info) * 4;
}

bool readImage(Reader& r, png_bytepp rows) {
    if (setjmp(png_jmpbuf(r.png))) return false;
    png_read_image(r.png, rows);
    png_read_end(r.png, nullptr);
    return true;
}

// Each row handed to the scaler as it is read; only one row of the file is held.
bool readRowsInto(Reader& r, SDL_Surface* row, int h, RowScaler& scaler) {
    if (setjmp(png_jmpbuf(r.png))) return false;
    for (int y = 0; y < h; ++y) {
        png_read_row(r.png, static_cast<png_bytep>(row->pixels), nullptr);
        scaler.addRow(static_cast<const Uint32*>(row->pixels), row->format);
    }
    // The file's end read too: one cut short after its pixels is as damaged as any.
    png_read_end(r.png, nullptr);
    return true;
}

using SurfacePtr = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

SurfacePtr rgbaSurface(int w, int h) {
    return {SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface};
}

std::vector<png_bytep> rowsOf(SDL_Surface* surface) {
    std::vector<png_bytep> rows(static_cast<size_t>(surface->h));
    for (int y = 0; y < surface->h; ++y)
        rows[static_cast<size_t>(y)] = static_cast<png_bytep>(surface->pixels) + y * surface->pitch;
    return rows;
}

// The file at its own size.
SurfacePtr readWhole(Reader& r, int w, int h) {
    SurfacePtr out = rgbaSurface(w, h);
    if (!out) return out;
    std::vector<png_bytep> rows = rowsOf(out.get());
    if (!readImage(r, rows.data())) out.reset();
    return out;
}

// The file resampled to w x h. An interlaced file comes in passes over the whole picture, so only
// a file that is not interlaced is read row by row.
SurfacePtr readScaled(Reader& r, int fileW, int fileH, bool interlaced, int w, int h) {
    RowScaler scaler(fileW, fileH, w, h);
    if (interlaced) {
        SurfacePtr whole = readWhole(r, fileW, fileH);
        if (!whole) return whole;
        for (int y = 0; y < fileH; ++y)
            scaler.addRow(reinterpret_cast<const Uint32*>(static_cast<Uint8*>(whole->pixels) +
                                                          y * whole->pitch),
                          whole->format);
    } else {
        SurfacePtr row = rgbaSurface(fileW, 1);
        if (!row || !readRowsInto(r, row.get(), fileH, scaler)) return {nullptr, SDL_FreeSurface};
    }
    return {scaler.finish(), SDL_FreeSurface};
}

bool startsAsPng(std::FILE* file) {
    png_byte signature[8];
    return std::fread(signature, 1, sizeof signature, file) == sizeof signature &&
           png_sig_cmp(signature, 0, sizeof signature) == 0;
}

}  // namespace

PngPicture decodePngAtSize(const std::string& file, const DrawnSize& drawnSize) {
    PngPicture out;
    Reader r;
    r.file = std::fopen(file.c_str(), "rb");
    if (!r.file || !startsAsPng(r.file)) return out;
    out.png = true;
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, onError, onWarning);
    r.info = r.png ? png_create_info_struct(r.png) : nullptr;
    if (!r.info) {
        out.error = "out of memory";
        return out;
    }
    png_set_sig_bytes(r.png, 8);
    bool interlaced = false;
    if (!readHeader(r, &out.fileW, &out.fileH, &interlaced)) {
        out.error = r.error[0] ? r.error : "a PNG of a kind not read here";
        return out;
    }
    const auto [w, h] = drawnSize(out.fileW, out.fileH);
    out.picture = w == out.fileW && h == out.fileH
                      ? readWhole(r, w, h)
                      : readScaled(r, out.fileW, out.fileH, interlaced, w, h);
    if (!out.picture) out.error = r.error[0] ? r.error : "no room for its pixels";
    return out;
}

}  // namespace eng::sdl
