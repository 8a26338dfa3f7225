// A puzzle: one picture and the one word that names it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/graphics.hpp"

namespace game {

// Where a picture comes from; selects the credit line's suffix.
constexpr int SOURCE_NONE = 0;
constexpr int SOURCE_STOCK_FREE_IMAGES = 1;
constexpr int SOURCE_FOTOLIA = 2;
constexpr int SOURCE_DREAMSTIME = 3;
constexpr int SOURCE_WIKMEDIA_COMMONS = 4;
constexpr int SOURCE_FLICKR = 5;
constexpr int SOURCE_PHOTODUNE = 6;
constexpr int SOURCE_OPENPHOTO = 7;
constexpr int SOURCE_PUBLICDOMAINPICTURES = 8;
constexpr int SOURCE_DEPOSITPHOTOS = 9;
// Icons drawn by Microsoft's Fluent Emoji set; every built-in picture uses it.
constexpr int SOURCE_FLUENT_EMOJI = 10;

struct Thing {
    int difficulty = 0;  // 1 (easiest) to 5
    std::string name;    // the answer, A-Z, 3 to 8 letters; the thing's key within its pack
    std::string image;   // file name inside "images/thing_images"
    int source = SOURCE_NONE;
    std::string copyright;  // the picture's credit, "(c) " and a name
    std::string caption;    // one sentence shown once the puzzle is solved
};

namespace thing {

std::shared_ptr<Thing> newThing(int difficulty, std::string name, std::string image, int source,
                                std::string copyright, std::string caption);

// The text that follows the credit on the credit line, or nullopt for a source that has none
// (SOURCE_NONE, whose line is the app's name alone, and codes without a credit format).
std::optional<std::string> creditSuffix(int source);

// The thing's picture from "images/thing_images", drawn as a square whose side is the height;
// put into the group when one is given. Null when the picture is missing or does not decode.
std::shared_ptr<eng::Image> getImageDisplayObject(eng::Graphics& graphics, const Thing& thing,
                                                  eng::Group* group, float width, float height);

}  // namespace thing
}  // namespace game
