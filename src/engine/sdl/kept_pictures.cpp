/*
 * Stores shrunken pictures as raw ARGB pixels behind a fixed header, and reads them back. find()
 * stamps the source file, reads the copy named after the resource and the size asked, and accepts
 * it only if the header, length and pixel sum all agree. When it has no picture to give, mayKeep
 * tells the caller whether keep() may write one in that place. keep() builds the same header from
 * a finished surface and moves the whole file into place under the name find() looks for.
 */
#include "engine/sdl/kept_pictures.hpp"

#include <cstdint>
#include <cstring>
#include <filesystem>

#include "engine/hash_bits.hpp"
#include "engine/storage.hpp"

namespace eng::sdl {

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kMagic = 0x58504c47;  // "GLPX"

// Before the pixels; the file's size and time tell a copy of an older file apart.
struct Header {
    uint32_t magic = kMagic;
    int32_t width = 0, height = 0, fileW = 0, fileH = 0;
    // Fills bytes 20 to 23, so the 64-bit fields start at 24 without unset padding. The struct is
    // written and read as raw bytes: a changed layout needs a new kMagic, or old copies are
    // misread.
    uint32_t pad = 0;
    uint64_t fileBytes = 0;
    int64_t fileTime = 0;
    uint64_t sum = 0;  // of the pixels
};

bool fileStamp(const std::string& file, Header* h) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec) return false;
    const auto when = fs::last_write_time(file, ec);
    if (ec) return false;
    h->fileBytes = size;
    // Raw clock ticks, only ever compared for equality with an earlier stamp.
    h->fileTime = static_cast<int64_t>(when.time_since_epoch().count());
    return true;
}

uint64_t pixelSum(const uint32_t* pixels, size_t count) {
    uint64_t h = count;
    // Two pixels are mixed at a time and an odd last one alone: five pixels go in as 0 with 1, 2
    // with 3, then 4.
    for (size_t i = 0; i + 1 < count; i += 2)
        h = mixHash(h, uint64_t{pixels[i]} << 32 | pixels[i + 1]);
    return count % 2 ? mixHash(h, pixels[count - 1]) : h;
}

std::string copyName(const std::string& name, const std::string& size) {
    return "pictures/" + name + "." + size + ".argb";
}

}  // namespace

bool KeptPictures::usable() const {
    if (dir_.empty()) return false;
    std::error_code ec;
    // symlink_status does not follow a link, so even a link to a real folder is refused. A folder
    // that is not there yet is accepted.
    const fs::file_type type = fs::symlink_status(dir_, ec).type();
    if (type == fs::file_type::directory || type == fs::file_type::not_found) return true;
    SDL_Log("%s is not a folder of ours: no pictures kept there", dir_.c_str());
    return false;
}

KeptPictures::Found KeptPictures::find(const std::string& file, const std::string& name,
                                       const std::string& size) const {
    Found found;
    Header want;
    // Returning here leaves mayKeep false, so no copy is written either.
    if (!usable() || !fileStamp(file, &want)) return found;
    const ReadResult read = readBeneath(dir_, copyName(name, size));
    if (read.status == ReadResult::Status::kAbsent) found.mayKeep = true;
    if (!read.loaded()) {
        if (!found.mayKeep)
            SDL_Log("%s/%s is not read, nor replaced: %s", dir_.c_str(),
                    copyName(name, size).c_str(), read.reason.c_str());
        return found;
    }
    // From here on a readable copy is in place, so whatever fails below lets the caller replace
    // it.
    found.mayKeep = true;
    Header h;
    if (read.text.size() < sizeof h) return found;
    std::memcpy(&h, read.text.data(), sizeof h);
    // Negative sides are raised to 0 first, since as size_t they would become huge. The product is
    // trusted only after the range tests below have passed.
    const size_t bytes = size_t(std::max(h.width, 0)) * size_t(std::max(h.height, 0)) * 4;
    if (h.magic != kMagic || h.fileBytes != want.fileBytes || h.fileTime != want.fileTime ||
        h.width <= 0 || h.height <= 0 || h.width > 8192 || h.height > 8192 ||
        read.text.size() != sizeof h + bytes)
        return found;
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, h.width, h.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return found;
    found.picture.reset(out);
    // The pixels are copied in one block, which needs rows without gaps between them. Otherwise
    // the empty result also forbids writing, as keep() refuses such a surface too.
    if (out->pitch != h.width * 4) return {};
    std::memcpy(out->pixels, read.text.data() + sizeof h, bytes);
    // Catches damaged pixels in a file whose header and length are still right.
    if (pixelSum(static_cast<const uint32_t*>(out->pixels), bytes / 4) != h.sum) {
        found.picture.reset();
        return found;
    }
    found.fileW = h.fileW;
    found.fileH = h.fileH;
    return found;
}

void KeptPictures::keep(const std::string& file, const std::string& name, const std::string& size,
                        const SDL_Surface* picture, int fileW, int fileH) const {
    // Only the layout that find() can read back is written: 32-bit ARGB with no gap between rows.
    if (!usable() || picture->format->format != SDL_PIXELFORMAT_ARGB8888 ||
        picture->pitch != picture->w * 4)
        return;
    Header h;
    if (!fileStamp(file, &h)) return;
    h.width = picture->w;
    h.height = picture->h;
    h.fileW = fileW;
    h.fileH = fileH;
    const size_t count = static_cast<size_t>(h.width) * h.height;
    h.sum = pixelSum(static_cast<const uint32_t*>(picture->pixels), count);
    std::string data(reinterpret_cast<const char*>(&h), sizeof h);
    data.append(static_cast<const char*>(picture->pixels), count * 4);
    // A store of its own: this may run on a decoding thread beside the game's.
    Storage storage("", "", dir_);
    const std::string copy = copyName(name, size), part = copy + ".part";
    // Whole or not at all: a start that reads it meanwhile sees the old copy or none.
    if (!storage.write(Area::kTemporary, part, data) ||
        !storage.rename(Area::kTemporary, part, copy)) {
        SDL_Log("the picture kept for %s is not written: %s", name.c_str(),
                storage.lastError().c_str());
        // Clears away a part file left by a write or rename that failed.
        storage.remove(Area::kTemporary, part);
    }
}

}  // namespace eng::sdl
