// The palette: every text and fill colour of the game by name, and a few colour calculations.
#pragma once

#include <array>

#include "engine/display.hpp"
#include "engine/json.hpp"

namespace game::colors {

// A colour from 0-255 components.
constexpr eng::Color rgba255(int r, int g, int b, int a) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

// none is fully transparent: no outline or fill.
inline constexpr eng::Color none = rgba255(0, 0, 0, 0);
inline constexpr eng::Color red = rgba255(255, 96, 96, 255);
inline constexpr eng::Color green = rgba255(128, 255, 128, 255);
inline constexpr eng::Color blue = rgba255(100, 128, 255, 255);
inline constexpr eng::Color yellow = rgba255(255, 255, 0, 255);
inline constexpr eng::Color purple = rgba255(200, 142, 255, 255);
inline constexpr eng::Color teal = rgba255(128, 255, 255, 255);
inline constexpr eng::Color cyan = rgba255(160, 235, 225, 255);
inline constexpr eng::Color orange = rgba255(255, 167, 0, 255);
inline constexpr eng::Color darkorange = rgba255(240, 155, 0, 255);
inline constexpr eng::Color white = rgba255(255, 255, 255, 255);
inline constexpr eng::Color offwhite = rgba255(236, 240, 241, 255);
inline constexpr eng::Color lightgray = rgba255(200, 200, 200, 255);
inline constexpr eng::Color verylightgray = rgba255(233, 233, 233, 255);
inline constexpr eng::Color superlightgray = rgba255(245, 245, 245, 255);
inline constexpr eng::Color crazylightgray = rgba255(250, 250, 250, 255);
inline constexpr eng::Color gray = rgba255(128, 128, 128, 255);
inline constexpr eng::Color kindalightgray = rgba255(160, 160, 160, 255);
inline constexpr eng::Color kindadarkgray = rgba255(72, 72, 72, 255);
inline constexpr eng::Color darkgray = rgba255(64, 64, 64, 255);
inline constexpr eng::Color prettydarkgray = rgba255(48, 48, 48, 255);
inline constexpr eng::Color verydarkgray = rgba255(32, 32, 32, 255);
inline constexpr eng::Color black = rgba255(0, 0, 0, 255);
inline constexpr eng::Color pink = rgba255(255, 200, 200, 255);
inline constexpr eng::Color darkgreen = rgba255(33, 99, 33, 255);
inline constexpr eng::Color lightyellow = rgba255(255, 255, 196, 255);
inline constexpr eng::Color mediumgreen = rgba255(78, 165, 78, 255);
inline constexpr eng::Color verydarkblue = rgba255(0, 0, 50, 255);
inline constexpr eng::Color darkred = rgba255(255, 0, 0, 255);
inline constexpr eng::Color pureblue = rgba255(0, 0, 255, 255);
inline constexpr eng::Color pleasantblue = rgba255(81, 140, 253, 255);
inline constexpr eng::Color paleyellow = rgba255(226, 224, 204, 255);
inline constexpr eng::Color faintyellow = rgba255(255, 248, 235, 255);
inline constexpr eng::Color brown = rgba255(116, 70, 21, 255);
inline constexpr eng::Color lightred = rgba255(255, 150, 150, 255);
inline constexpr eng::Color lightgreen = rgba255(150, 255, 150, 255);
inline constexpr eng::Color tan = rgba255(211, 204, 175, 255);
inline constexpr eng::Color lightblue = rgba255(110, 190, 255, 255);
inline constexpr eng::Color verylightblue = rgba255(200, 210, 255, 255);
inline constexpr eng::Color buttonOrange = rgba255(255, 83, 0, 255);
inline constexpr eng::Color glimmerloPurple = rgba255(55, 3, 113, 255);
inline constexpr eng::Color glimmerloOrange = rgba255(255, 95, 0, 255);

// The four components as a list.
std::array<float, 4> getTable(const eng::Color& color);
// A record with fields r, g, b and a.
eng::Json getTableComplex(const eng::Color& color);
// Red, green and blue divided (darker) or multiplied (lighter) by the factor; alpha unchanged.
// Not clamped: a lighter colour can go above 1.
eng::Color getDarker(const eng::Color& color, float factor);
eng::Color getLighter(const eng::Color& color, float factor);

}  // namespace game::colors
