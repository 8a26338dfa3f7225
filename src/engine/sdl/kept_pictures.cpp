#include "engine/sdl/kept_pictures.hpp"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/hash_bits.hpp"

namespace eng::sdl {

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kMagic = 0x58504c47;  // "GLPX"

// Before the pixels; the file's size and time tell a copy of an older file apart.
struct Header {
    uint32_t magic = kMagic;
    int32_t width = 0, height = 0, fileW = 0, fileH = 0;
    uint32_t pad = 0;
    uint64_t fileBytes = 0;
    int64_t fileTime = 0;
    uint64_t sum = 0;  // of the pixels
};

bool fileStamp(const std::string& file, uint64_t* bytes, int64_t* time) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec) return false;
    const auto when = fs::last_write_time(file, ec);
    if (ec) return false;
    *bytes = size;
    *time = static_cast<int64_t>(when.time_since_epoch().count());
    return true;
}

uint64_t pixelSum(const uint32_t* pixels, size_t count) {
    uint64_t h = count;
    for (size_t i = 0; i + 1 < count; i += 2)
        h = mixHash(h, uint64_t{pixels[i]} << 32 | pixels[i + 1]);
    return count % 2 ? mixHash(h, pixels[count - 1]) : h;
}

}  // namespace

std::string KeptPictures::copyName(const std::string& file, const std::string& size) const {
    const size_t key = std::hash<std::string>()(file + '\n' + size);
    return folder_ + "/" + std::to_string(key) + ".argb";
}

SDL_Surface* KeptPictures::find(const std::string& file, const std::string& size, int* fileW,
                                int* fileH) const {
    if (folder_.empty()) return nullptr;
    Header want;
    if (!fileStamp(file, &want.fileBytes, &want.fileTime)) return nullptr;
    std::ifstream in(copyName(file, size), std::ios::binary);
    Header h;
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return nullptr;
    if (h.magic != kMagic || h.fileBytes != want.fileBytes || h.fileTime != want.fileTime ||
        h.width <= 0 || h.height <= 0 || h.width > 8192 || h.height > 8192)
        return nullptr;
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, h.width, h.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    const size_t count = static_cast<size_t>(h.width) * h.height;
    auto* pixels = static_cast<uint32_t*>(out->pixels);
    const bool whole =
        out->pitch == h.width * 4 &&
        in.read(reinterpret_cast<char*>(pixels), static_cast<std::streamsize>(count * 4)) &&
        in.peek() == std::char_traits<char>::eof();
    if (!whole || pixelSum(pixels, count) != h.sum) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    *fileW = h.fileW;
    *fileH = h.fileH;
    return out;
}

void KeptPictures::keep(const std::string& file, const std::string& size,
                        const SDL_Surface* picture, int fileW, int fileH) const {
    if (folder_.empty() || picture->format->format != SDL_PIXELFORMAT_ARGB8888 ||
        picture->pitch != picture->w * 4)
        return;
    Header h;
    if (!fileStamp(file, &h.fileBytes, &h.fileTime)) return;
    h.width = picture->w;
    h.height = picture->h;
    h.fileW = fileW;
    h.fileH = fileH;
    const auto* pixels = static_cast<const uint32_t*>(picture->pixels);
    const size_t count = static_cast<size_t>(h.width) * h.height;
    h.sum = pixelSum(pixels, count);
    std::error_code ec;
    fs::create_directories(folder_, ec);
    const std::string name = copyName(file, size), part = name + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(pixels), static_cast<std::streamsize>(count * 4));
        if (!out) {
            out.close();
            fs::remove(part, ec);
            return;
        }
    }
    // Whole or not at all: a start that reads it meanwhile sees the old copy or none.
    fs::rename(part, name, ec);
    if (ec) fs::remove(part, ec);
}

}  // namespace eng::sdl
