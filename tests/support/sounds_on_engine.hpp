// The sounds module on a test's engine, with plain documents it keeps its settings in: what the
// modules that play sounds take.
#pragma once

#include "engine/engine.hpp"
#include "setup/config.hpp"
#include "support/stored_documents.hpp"
#include "toolkit/random_source.hpp"
#include "toolkit/sounds.hpp"

namespace testing_support {

struct SoundsOnEngine {
    SoundsOnEngine(eng::Engine& e, game::RandomSource& random, const game::Config& config)
        : documents(e.storage()),
          sounds(e.audio(), e.clock(), e.timers(), e.transitions(), e.services(), documents, random,
                 config) {}

    StoredDocuments documents;
    game::Sounds sounds;
};

}  // namespace testing_support
