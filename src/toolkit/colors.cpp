/*
 * Turns a colour into plain lists or records and scales its brightness, returning new values.
 */
#include "toolkit/colors.hpp"

namespace game::colors {

std::array<float, 4> getTable(const eng::Color& color) {
    return {color.r, color.g, color.b, color.a};
}

eng::Json getTableComplex(const eng::Color& color) {
    return {{"r", color.r}, {"g", color.g}, {"b", color.b}, {"a", color.a}};
}

// A factor of 2 turns 0.8 into 0.4, and one below 1 brightens instead. The factor must not be 0.
eng::Color getDarker(const eng::Color& color, float factor) {
    return {color.r / factor, color.g / factor, color.b / factor, color.a};
}

eng::Color getLighter(const eng::Color& color, float factor) {
    return {color.r * factor, color.g * factor, color.b * factor, color.a};
}

}  // namespace game::colors
