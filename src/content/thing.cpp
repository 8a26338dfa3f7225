/*
 * Makes puzzle things, picks the text that follows a picture's credit, and loads a thing's picture
 * for display. The functions keep no state between calls: a thing made here is later passed back
 * in for its picture, while the credit text depends on the source alone.
 */
#include "content/thing.hpp"

#include <utility>

namespace game::thing {

std::shared_ptr<Thing> newThing(int difficulty, std::string name, std::string image,
                                PictureSource source, std::string copyright, std::string caption) {
    // The values fill the members by position, so their order must match the declaration order in
    // Thing.
    return std::make_shared<Thing>(Thing{difficulty, std::move(name), std::move(image), source,
                                         std::move(copyright), std::move(caption)});
}

std::optional<std::string> creditSuffix(PictureSource source) {
    switch (source) {
        case PictureSource::kStockFreeImages:
            // Each suffix brings its own leading space and separator, so it can be appended
            // directly to the credit.
            return " | Stock Free Images";
        case PictureSource::kFotolia:
            return " - Fotolia.com";
        case PictureSource::kOpenPhoto:
            return " - Open Photo";
        case PictureSource::kPublicDomainPictures:
            return " - Public Domain Pictures";
        case PictureSource::kDepositPhotos:
            return " - Deposit Photos";
        case PictureSource::kFluentEmoji:
            return " / Fluent Emoji";
        default:
            return std::nullopt;
    }
}

std::shared_ptr<eng::Image> getImageDisplayObject(eng::Graphics& graphics, const Thing& thing,
                                                  eng::Group* group, float width, float height) {
    (void)width;  // callers pass the same value for both; the height decides
    // The height serves as both sides: a width of 80 and a height of 60 give a 60 by 60 picture.
    auto image = graphics.newImage("images/thing_images/" + thing.image, eng::Area::kResources,
                                   height, height);
    if (image && group) group->insert(image);
    return image;
}

}  // namespace game::thing
