// A screen-sized rect to lay under everything: it takes each touch that reaches it and counts it,
// to show that what is above lets nothing through.
#pragma once

#include <memory>

#include "engine/display.hpp"

namespace testing_support {

inline std::shared_ptr<eng::Rect> touchCatcher(int& count) {
    auto under = std::make_shared<eng::Rect>(320, 480);
    under->x = 160;
    under->y = 240;
    under->onTouch = [&count](const eng::TouchEvent&) { return ++count > 0; };
    return under;
}

}  // namespace testing_support
