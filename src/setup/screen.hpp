// Screen metrics in content units, computed once from the platform's content and origin values.
#pragma once

#include "setup/config.hpp"

namespace game {

struct ScreenMetrics {
    double screenLeft = 0, screenTop = 0;
    double screenWidth = kContentWidth, screenHeight = kContentHeight;
    double screenRight = kContentWidth, screenBottom = kContentHeight;
    double width = kContentWidth, height = kContentHeight;
    double centerX = kContentWidth / 2.0, centerY = kContentHeight / 2.0;
    double quarterX = 0, quarterY = 0;
    double threeQuarterX = 0, threeQuarterY = 0;
    double diagonalInches = 4;
    double pixelsPerInch = 0;
};

// originX/originY: the visible screen's top-left in content units (negative with letterbox
// margins).
ScreenMetrics setScreenGlobals(double originX, double originY, const Config& config);

double diagonalInches(const Config& config);

}  // namespace game
