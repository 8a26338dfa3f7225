// A touch and a key put into an engine's input queue, for its next frame to deliver as the
// platform's input would.
#pragma once

#include <string>

#include "engine/engine.hpp"
#include "engine/input.hpp"

namespace testing_support {

inline void injectTouch(eng::Engine& engine, eng::TouchPhase phase, float x, float y) {
    eng::InputEvent e;
    e.type = eng::InputEvent::Type::kTouch;
    e.touch.phase = phase;
    e.touch.x = x;
    e.touch.y = y;
    engine.inject(e);
}

inline void injectKey(eng::Engine& engine, const std::string& name, eng::KeyEvent::Phase phase) {
    eng::InputEvent e;
    e.type = eng::InputEvent::Type::kKey;
    e.key = {name, phase};
    engine.inject(e);
}

// A touch and a key, each delivered by a frame of its own.
inline void touchInFrame(eng::Engine& engine, eng::TouchPhase phase, float x, float y) {
    injectTouch(engine, phase, x, y);
    engine.step();
}
inline void tapInFrames(eng::Engine& engine, float x, float y) {
    touchInFrame(engine, eng::TouchPhase::kBegan, x, y);
    touchInFrame(engine, eng::TouchPhase::kEnded, x, y);
}
// A press and release of a key, a frame each.
inline void keyInFrames(eng::Engine& engine, const std::string& name) {
    for (auto phase : {eng::KeyEvent::Phase::kDown, eng::KeyEvent::Phase::kUp}) {
        injectKey(engine, name, phase);
        engine.step();
    }
}

}  // namespace testing_support
