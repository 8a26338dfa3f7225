// Screen metrics in content units, computed once from the platform's content and origin values.
#pragma once

#include "setup/config.hpp"

namespace game {

struct ScreenMetrics {
    double screenLeft = 0, screenTop = 0;
    double screenWidth = CONTENT_WIDTH, screenHeight = CONTENT_HEIGHT;
    double screenRight = CONTENT_WIDTH, screenBottom = CONTENT_HEIGHT;
    double W = CONTENT_WIDTH, H = CONTENT_HEIGHT;
    double W2 = CONTENT_WIDTH / 2.0, H2 = CONTENT_HEIGHT / 2.0;
    double W4 = 0, H4 = 0;
    double W34 = 0, H34 = 0;
    double diagonalInches = 4;
    double pixelsPerInch = 0;
};

// originX/originY: the visible screen's top-left in content units (negative with letterbox
// margins).
ScreenMetrics setScreenGlobals(double originX, double originY, const Config& config);

double diagonalInches(const Config& config);

}  // namespace game
