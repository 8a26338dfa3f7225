// Every picture that the catalogue names is shipped, in all three sizes, as a whole JPEG.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "content/gamedata.hpp"

namespace {

struct JpegSize {
    int width, height;
};

// Walks the markers from the start of image to the first scan and checks the end of image marker:
// the frame header gives the size; a truncated or foreign file gives nullopt.
std::optional<JpegSize> readJpegSize(const std::vector<uint8_t>& data) {
    // The size is checked first, so the reads at both ends stay inside the data, even when it is
    // empty.
    if (data.size() < 4 || data[0] != 0xFF || data[1] != 0xD8) return std::nullopt;
    // The end marker must be the last two bytes, so a file cut short fails here, and so does one
    // with extra bytes after its end.
    if (data[data.size() - 2] != 0xFF || data[data.size() - 1] != 0xD9) return std::nullopt;
    std::optional<JpegSize> size;
    size_t at = 2;
    // Each step needs four bytes: two for the marker and two for the segment's length.
    while (at + 4 <= data.size()) {
        if (data[at] != 0xFF) return std::nullopt;
        const uint8_t marker = data[at + 1];
        // The high byte comes first, and the length counts its own two bytes but not the marker.
        // So it is at least 2, and bytes 00 10 mean 16, with the next marker 18 bytes on.
        const size_t length = (data[at + 2] << 8) | data[at + 3];
        if (length < 2 || at + 2 + length > data.size()) return std::nullopt;
        // C0 to CF are frame headers, except C4, C8 and CC, which have other uses.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Eight bytes take in the length, precision, height, width and component count, so the
            // reads up to at + 8 stay in this segment. Height is stored before width.
            if (length < 8) return std::nullopt;
            size = JpegSize{(data[at + 7] << 8) | data[at + 8], (data[at + 5] << 8) | data[at + 6]};
        }
        if (marker == 0xDA) return size;  // the scan follows; the frame must have come first
        at += 2 + length;
    }
    return std::nullopt;
}

std::optional<std::vector<uint8_t>> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // The empty braces make the end-of-stream iterator.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

const std::string kImages = std::string(GLIMMERLO_RESOURCE_DIR) + "/images/";

}  // namespace

TEST(JpegSizeReader, RefusesFilesThatAreNotWholeJpegs) {
    const std::string good =
        kImages + "thing_images/" + game::Gamedata().packs.at(0)->things.at(0)->image;
    std::optional<std::vector<uint8_t>> data = readFile(good);
    ASSERT_TRUE(data);
    ASSERT_TRUE(readJpegSize(*data));
    // The first half still begins like a JPEG, so it is the end that gives it away.
    std::vector<uint8_t> cut(data->begin(), data->begin() + data->size() / 2);
    EXPECT_FALSE(readJpegSize(cut));
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0};
    EXPECT_FALSE(readJpegSize(png));
    EXPECT_FALSE(readJpegSize({}));
}

TEST(PictureFiles, EveryThingHasItsPictureInThreeSizes) {
    const game::Gamedata gamedata;
    int checked = 0;
    for (const auto& pack : gamedata.packs) {
        for (const auto& thing : pack->things) {
            // Takes off the four characters of ".jpg", so that the size mark can go before the
            // extension.
            const std::string stem = thing->image.substr(0, thing->image.size() - 4);
            // The sides are 242 points at scales 1, 2 and 4: 242, 484 and 968.
            for (auto [suffix, side] : {std::pair{"", 242}, {"@2x", 484}, {"@4x", 968}}) {
                const std::string name = stem + suffix + ".jpg";
                SCOPED_TRACE(name);
                std::optional<std::vector<uint8_t>> data =
                    readFile(kImages + "thing_images/" + name);
                ASSERT_TRUE(data) << "missing";
                std::optional<JpegSize> size = readJpegSize(*data);
                ASSERT_TRUE(size) << "not a whole JPEG";
                EXPECT_EQ(size->width, side);
                EXPECT_EQ(size->height, side);
                ++checked;
            }
        }
    }
    // 3 * 550 is 1650; this also fails if the loops had little or nothing to check.
    EXPECT_EQ(checked, 3 * 550);
}

TEST(PictureFiles, EveryPackPictureIsShipped) {
    for (const auto& pack : game::Gamedata().packs) {
        SCOPED_TRACE(pack->image);
        std::optional<std::vector<uint8_t>> data =
            readFile(kImages + "level_images/" + pack->image);
        ASSERT_TRUE(data);
        EXPECT_TRUE(readJpegSize(*data));
    }
}
