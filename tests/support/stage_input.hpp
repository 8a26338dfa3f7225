// A touch as the engine's input phase delivers it: straight to the stage.
#pragma once

#include "engine/engine.hpp"

namespace testing_support {

inline bool touchStage(eng::Engine& engine, eng::TouchPhase phase, float x, float y, float x0,
                       float y0) {
    eng::TouchEvent e;
    e.phase = phase;
    e.x = x;
    e.y = y;
    e.xStart = x0;
    e.yStart = y0;
    return engine.stage().dispatchTouch(e);
}

}  // namespace testing_support
