#include "engine/sdl/png_rows.hpp"

#include <png.h>

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/sdl/scale.hpp"

namespace eng::sdl {

namespace {

// Wider or taller than any picture of ours: refused before anything is allocated.
constexpr png_uint_32 kMostSide = 8192;
// From this many pixels a file is resampled on a thread beside the one reading it.
constexpr long kOverlapPixels = 1024 * 1024;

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

// Where the rows read go, one at a time: row() is where the next is read to, rowRead() hands it on.
class RowSink {
  public:
    virtual ~RowSink() = default;
    virtual Uint8* row() = 0;
    virtual void rowRead() = 0;
};

// Each row resampled as soon as it is read; only one row of the file is held.
class ScaleEachRow : public RowSink {
  public:
    ScaleEachRow(RowScaler& scaler, SDL_Surface* row) : scaler_(scaler), row_(row) {}
    Uint8* row() override { return static_cast<Uint8*>(row_->pixels); }
    void rowRead() override {
        scaler_.addRow(static_cast<const Uint32*>(row_->pixels), row_->format);
    }

  private:
    RowScaler& scaler_;
    SDL_Surface* row_;
};

// Rows resampled on a thread of their own, a batch at a time, while the next batch is read: a
// large file's inflating and resampling overlap. Two batches of rows are held.
class ScaleOnAThread : public RowSink {
  public:
    ScaleOnAThread(RowScaler& scaler, int w, const SDL_PixelFormat* format)
        : scaler_(scaler), rowBytes_(static_cast<size_t>(w) * 4), format_(format) {
        for (Batch& b : batches_) b.bytes.resize(rowBytes_ * kBatchRows);
        thread_ = std::thread([this] { scale(); });
    }
    ~ScaleOnAThread() override { finish(); }
    ScaleOnAThread(const ScaleOnAThread&) = delete;
    ScaleOnAThread& operator=(const ScaleOnAThread&) = delete;

    Uint8* row() override { return batches_[filling_].bytes.data() + rowBytes_ * rows_; }
    void rowRead() override {
        if (++rows_ == kBatchRows) handOver();
    }
    // Every row read so far resampled.
    void finish() {
        if (!thread_.joinable()) return;
        if (rows_ > 0) handOver();
        {
            std::lock_guard lock(mutex_);
            closed_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }

  private:
    static constexpr int kBatchRows = 32;
    struct Batch {
        std::vector<Uint8> bytes;
        int rows = 0;  // handed over and not yet resampled
    };
    RowScaler& scaler_;
    size_t rowBytes_;
    const SDL_PixelFormat* format_;
    Batch batches_[2];
    int filling_ = 0, rows_ = 0;
    bool closed_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::thread thread_;

    void handOver() {
        std::unique_lock lock(mutex_);
        batches_[filling_].rows = rows_;
        changed_.notify_all();
        filling_ = 1 - filling_;
        rows_ = 0;
        changed_.wait(lock, [this] { return batches_[filling_].rows == 0; });
    }

    // Batches come in turn, so the one after the last resampled is the next.
    void scale() {
        for (int next = 0;; next = 1 - next) {
            Batch& b = batches_[next];
            int rows = 0;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return b.rows > 0 || closed_; });
                rows = b.rows;
            }
            if (rows == 0) return;
            for (int y = 0; y < rows; ++y)
                scaler_.addRow(reinterpret_cast<const Uint32*>(b.bytes.data() + rowBytes_ * y),
                               format_);
            {
                std::lock_guard lock(mutex_);
                b.rows = 0;
            }
            changed_.notify_all();
        }
    }
};

bool readRowsInto(Reader& r, int h, RowSink& sink) {
    if (setjmp(png_jmpbuf(r.png))) return false;
    for (int y = 0; y < h; ++y) {
        png_read_row(r.png, sink.row(), nullptr);
        sink.rowRead();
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
        // One row's surface, also for the format of every row read.
        SurfacePtr row = rgbaSurface(fileW, 1);
        if (!row) return row;
        bool read = false;
        if (long(fileW) * fileH >= kOverlapPixels) {
            ScaleOnAThread sink(scaler, fileW, row->format);
            read = readRowsInto(r, fileH, sink);
            sink.finish();
        } else {
            ScaleEachRow sink(scaler, row.get());
            read = readRowsInto(r, fileH, sink);
        }
        if (!read) return {nullptr, SDL_FreeSurface};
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
