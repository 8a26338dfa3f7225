/*
 * Fits the 320 x 480 content into a screen of another shape, and a wanted window onto the displays
 * present. letterbox() works out the scale and margins, which contentToPixels() turns into a
 * transform. keptOnScreen() picks one display first, then sizes the window for it, then moves it
 * inside, since the position depends on the final size.
 */
#include "engine/video.hpp"

#include <algorithm>
#include <cstdint>

namespace eng {

WindowMetrics letterbox(int pixelWidth, int pixelHeight) {
    WindowMetrics m;
    m.pixelWidth = pixelWidth;
    m.pixelHeight = pixelHeight;
    // The smaller ratio lets the content fit both ways: 640 x 1136 gives min(2, 2.37) = 2, so 568
    // units show in height and originY is -(568 - 480) / 2 = -44.
    m.scale = std::min(pixelWidth / m.contentWidth, pixelHeight / m.contentHeight);
    // A zero-sized window would otherwise divide by zero below.
    if (m.scale <= 0) {
        m.scale = 1;
        return m;
    }
    m.originX = -(pixelWidth / m.scale - m.contentWidth) / 2;
    m.originY = -(pixelHeight / m.scale - m.contentHeight) / 2;
    return m;
}

Affine contentToPixels(const WindowMetrics& m) {
    return Affine::scaleThenShift(m.scale, -m.originX * m.scale, -m.originY * m.scale);
}

namespace {

// How far a point lies outside the area, squared; 0 inside.
int64_t distanceSquared(const WindowPlace& area, int x, int y) {
    const int64_t dx = std::max({area.x - x, 0, x - (area.x + area.width - 1)});
    const int64_t dy = std::max({area.y - y, 0, y - (area.y + area.height - 1)});
    return dx * dx + dy * dy;
}

// The start of a span of that length inside the area's span, as near to `at` as it can be.
int clampSpan(int at, int length, int areaStart, int areaLength) {
    return std::max(areaStart, std::min(at, areaStart + areaLength - length));
}

}  // namespace

WindowPlace keptOnScreen(const WindowPlace& wanted, const std::vector<WindowPlace>& displays) {
    if (displays.empty()) return wanted;
    const int cx = wanted.x + wanted.width / 2, cy = wanted.y + wanted.height / 2;
    const WindowPlace& area = *std::min_element(
        displays.begin(), displays.end(), [&](const WindowPlace& a, const WindowPlace& b) {
            return distanceSquared(a, cx, cy) < distanceSquared(b, cx, cy);
        });
    WindowPlace kept;
    // The display's size wins over the minimum, so clampSpan() gets a length that fits.
    kept.width = std::min(std::max(wanted.width, kMinWindowWidth), area.width);
    kept.height = std::min(std::max(wanted.height, kMinWindowHeight), area.height);
    kept.x = clampSpan(wanted.x, kept.width, area.x, area.width);
    kept.y = clampSpan(wanted.y, kept.height, area.y, area.height);
    return kept;
}

}  // namespace eng
