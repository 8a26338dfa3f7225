// A puzzle: one picture and the one word that names it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/graphics.hpp"

namespace game {

// Where a picture comes from; selects the credit line's suffix. The numbers are the catalogue's.
enum class PictureSource {
    kNone = 0,
    kStockFreeImages = 1,
    kFotolia = 2,
    kDreamstime = 3,
    kWikimediaCommons = 4,
    kFlickr = 5,
    kPhotodune = 6,
    kOpenPhoto = 7,
    kPublicDomainPictures = 8,
    kDepositPhotos = 9,
    // Icons drawn by Microsoft's Fluent Emoji set; every built-in picture uses it.
    kFluentEmoji = 10,
};

struct Thing {
    int difficulty = 0;  // 1 (easiest) to 5
    std::string name;    // the answer, A-Z, 3 to 8 letters; the thing's key within its pack
    std::string image;   // file name inside "images/thing_images"
    PictureSource source = PictureSource::kNone;
    std::string copyright;  // the picture's credit, "(c) " and a name
    std::string caption;    // one sentence shown once the puzzle is solved
};

namespace thing {

std::shared_ptr<Thing> newThing(int difficulty, std::string name, std::string image,
                                PictureSource source, std::string copyright, std::string caption);

// The text that follows the credit on the credit line, or nullopt for a source that has none
// (kNone, whose line is the app's name alone, and codes without a credit format).
std::optional<std::string> creditSuffix(PictureSource source);

// The thing's picture from "images/thing_images", drawn as a square whose side is the height;
// put into the group when one is given. Null when the picture is missing or does not decode.
std::shared_ptr<eng::Image> getImageDisplayObject(eng::Graphics& graphics, const Thing& thing,
                                                  eng::Group* group, float width, float height);

}  // namespace thing
}  // namespace game
