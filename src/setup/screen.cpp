/*
 * Derives the visible screen's edges, quarter points and density from the content size and the
 * origin. The physical diagonal comes from the reported inches, or from the device model when
 * either is missing.
 */
#include "setup/screen.hpp"

#include <cmath>

namespace game {

double diagonalInches(const Config& config) {
    if (config.widthInches > 0 && config.heightInches > 0)
        return std::hypot(config.widthInches, config.heightInches);
    const std::string& model = config.device.model;
    auto has = [&](const char* word) { return model.find(word) != std::string::npos; };
    if (has("iPhone") || has("iPod")) return config.device.iVersion < 5 ? 3.5 : 4;
    if (has("iPad")) return 9.7;
    return 4;
}

ScreenMetrics setScreenGlobals(double originX, double originY, const Config& config) {
    ScreenMetrics m;
    m.screenLeft = originX;
    m.screenTop = originY;
    // The margin counts on both sides: originX -20 gives a width of 320 + 40 = 360 and a right
    // edge of 340.
    m.screenWidth = m.width - 2 * originX;
    m.screenHeight = m.height - 2 * originY;
    m.screenRight = m.screenLeft + m.screenWidth;
    m.screenBottom = m.screenTop + m.screenHeight;
    // Midway between the visible edge and the centre: with a left edge of -20, (-20 + 160) / 2 =
    // 70.
    m.quarterX = (m.screenLeft + m.centerX) / 2;
    m.quarterY = (m.screenTop + m.centerY) / 2;
    m.threeQuarterX = (m.centerX + m.screenRight) / 2;
    m.threeQuarterY = (m.centerY + m.screenBottom) / 2;
    m.diagonalInches = diagonalInches(config);
    m.pixelsPerInch = std::hypot(m.screenWidth, m.screenHeight) / m.diagonalInches;
    return m;
}

}  // namespace game
