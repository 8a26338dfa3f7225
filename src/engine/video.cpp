#include "engine/video.hpp"

#include <algorithm>

namespace eng {

ScreenMetrics letterbox(int pixelWidth, int pixelHeight) {
    ScreenMetrics m;
    m.pixelWidth = pixelWidth;
    m.pixelHeight = pixelHeight;
    m.scale = std::min(pixelWidth / m.contentWidth, pixelHeight / m.contentHeight);
    if (m.scale <= 0) {
        m.scale = 1;
        return m;
    }
    m.originX = -(pixelWidth / m.scale - m.contentWidth) / 2;
    m.originY = -(pixelHeight / m.scale - m.contentHeight) / 2;
    return m;
}

Affine contentToPixels(const ScreenMetrics& m) {
    return Affine::scaleThenShift(m.scale, -m.originX * m.scale, -m.originY * m.scale);
}

}  // namespace eng
