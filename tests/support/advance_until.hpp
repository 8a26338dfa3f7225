// Frame by frame on the virtual clock until something holds, for tests that ask when it did.
#pragma once

#include <functional>

#include "engine/engine.hpp"

namespace testing_support {

// The time at which pred first held after a frame, or -1 when limitMs passed without it.
inline double advanceUntil(eng::Engine& engine, const std::function<bool()>& pred, double limitMs) {
    for (double end = engine.getTimer() + limitMs; engine.getTimer() < end;) {
        engine.step();
        if (pred()) return engine.getTimer();
    }
    return -1;
}

}  // namespace testing_support
