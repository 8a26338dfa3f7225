/*
 * Builds images and centred texts for the question screen, logging a picture that cannot be loaded
 * and putting an empty image in its place.
 */
#include "gameplay/question_pieces.hpp"

#include "app.hpp"
#include "engine/console.hpp"
#include "engine/graphics.hpp"
#include "toolkit/fonts.hpp"

namespace game::question {

std::shared_ptr<eng::Image> newImage(App& app, const std::string& path, float w, float h) {
    auto image = app.engine().video().newImage(path, eng::Area::Resources, w, h);
    if (!image) {
        eng::consoleLine("scene_question: missing picture " + path);
        image = std::make_shared<eng::Image>(path, nullptr, w, h);
    }
    return image;
}

std::shared_ptr<eng::Text> newText(App& app, int font, float size, const std::string& text,
                                   float wrapWidth) {
    eng::TextStyle style;
    style.font = Fonts::fontFile(font);
    style.size = size;
    style.wrapWidth = wrapWidth;
    style.align = eng::TextAlign::Center;
    auto object = app.engine().video().newText(style, text);
    // The font's offset grows with the size; callers should add their own y to it, as assigning
    // would lose it.
    object->y = float(app.fonts->ttfFontOffset(font) * size);
    return object;
}

}  // namespace game::question
