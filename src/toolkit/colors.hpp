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
inline constexpr eng::Color kNone = rgba255(0, 0, 0, 0);
inline constexpr eng::Color kRed = rgba255(255, 96, 96, 255);
inline constexpr eng::Color kGreen = rgba255(128, 255, 128, 255);
inline constexpr eng::Color kBlue = rgba255(100, 128, 255, 255);
inline constexpr eng::Color kYellow = rgba255(255, 255, 0, 255);
inline constexpr eng::Color kPurple = rgba255(200, 142, 255, 255);
inline constexpr eng::Color kTeal = rgba255(128, 255, 255, 255);
inline constexpr eng::Color kCyan = rgba255(160, 235, 225, 255);
inline constexpr eng::Color kOrange = rgba255(255, 167, 0, 255);
inline constexpr eng::Color kDarkOrange = rgba255(240, 155, 0, 255);
inline constexpr eng::Color kWhite = rgba255(255, 255, 255, 255);
inline constexpr eng::Color kOffWhite = rgba255(236, 240, 241, 255);
inline constexpr eng::Color kLightGray = rgba255(200, 200, 200, 255);
inline constexpr eng::Color kVeryLightGray = rgba255(233, 233, 233, 255);
inline constexpr eng::Color kSuperLightGray = rgba255(245, 245, 245, 255);
inline constexpr eng::Color kCrazyLightGray = rgba255(250, 250, 250, 255);
inline constexpr eng::Color kGray = rgba255(128, 128, 128, 255);
inline constexpr eng::Color kKindaLightGray = rgba255(160, 160, 160, 255);
inline constexpr eng::Color kKindaDarkGray = rgba255(72, 72, 72, 255);
inline constexpr eng::Color kDarkGray = rgba255(64, 64, 64, 255);
inline constexpr eng::Color kPrettyDarkGray = rgba255(48, 48, 48, 255);
inline constexpr eng::Color kVeryDarkGray = rgba255(32, 32, 32, 255);
inline constexpr eng::Color kBlack = rgba255(0, 0, 0, 255);
inline constexpr eng::Color kPink = rgba255(255, 200, 200, 255);
inline constexpr eng::Color kDarkGreen = rgba255(33, 99, 33, 255);
inline constexpr eng::Color kLightYellow = rgba255(255, 255, 196, 255);
inline constexpr eng::Color kMediumGreen = rgba255(78, 165, 78, 255);
inline constexpr eng::Color kVeryDarkBlue = rgba255(0, 0, 50, 255);
inline constexpr eng::Color kDarkRed = rgba255(255, 0, 0, 255);
inline constexpr eng::Color kPureBlue = rgba255(0, 0, 255, 255);
inline constexpr eng::Color kPleasantBlue = rgba255(81, 140, 253, 255);
inline constexpr eng::Color kPaleYellow = rgba255(226, 224, 204, 255);
inline constexpr eng::Color kFaintYellow = rgba255(255, 248, 235, 255);
inline constexpr eng::Color kBrown = rgba255(116, 70, 21, 255);
inline constexpr eng::Color kLightRed = rgba255(255, 150, 150, 255);
inline constexpr eng::Color kLightGreen = rgba255(150, 255, 150, 255);
inline constexpr eng::Color kTan = rgba255(211, 204, 175, 255);
inline constexpr eng::Color kLightBlue = rgba255(110, 190, 255, 255);
inline constexpr eng::Color kVeryLightBlue = rgba255(200, 210, 255, 255);
inline constexpr eng::Color kButtonOrange = rgba255(255, 83, 0, 255);
inline constexpr eng::Color kGlimmerloPurple = rgba255(55, 3, 113, 255);
inline constexpr eng::Color kGlimmerloOrange = rgba255(255, 95, 0, 255);

// The four components as a list.
std::array<float, 4> getTable(const eng::Color& color);
// A record with fields r, g, b and a.
eng::Json getTableComplex(const eng::Color& color);
// Red, green and blue divided (darker) or multiplied (lighter) by the factor; alpha unchanged.
// Not clamped: a lighter colour can go above 1.
eng::Color getDarker(const eng::Color& color, float factor);
eng::Color getLighter(const eng::Color& color, float factor);

}  // namespace game::colors
