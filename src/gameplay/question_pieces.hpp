// Small builders and sizes that the question screen's parts share.
#pragma once

#include <memory>
#include <string>

#include "engine/display.hpp"

namespace game {

class App;

namespace question {

constexpr float kAnswerRowHeight = 33;
constexpr float kRackHeight = 86;

// A picture of the resources at that size; a missing one is a blank of the size, with a line.
std::shared_ptr<eng::Image> newImage(App& app, const std::string& path, float w, float h);
// A centred text in a numbered font, sitting where the font's own offset puts it.
std::shared_ptr<eng::Text> newText(App& app, int font, float size, const std::string& text,
                                   float wrapWidth = 0);

}  // namespace question
}  // namespace game
