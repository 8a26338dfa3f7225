// The sounds module on a test's engine, with the saver it keeps its settings in: what the modules
// that play sounds take.
#pragma once

#include "engine/engine.hpp"
#include "setup/config.hpp"
#include "state/saver.hpp"
#include "toolkit/random_source.hpp"
#include "toolkit/sounds.hpp"

namespace testing_support {

struct SoundsOnEngine {
    SoundsOnEngine(eng::Engine& e, game::RandomSource& random, const game::Config& config)
        : saver(e.storage()),
          sounds(e.audio(), e.clock(), e.timers(), e.transitions(), e.services(), saver, random,
                 config) {}

    game::Saver saver;
    game::Sounds sounds;
};

}  // namespace testing_support
