// Particle emitters made from description files among the resources (JSON or the ".pex" XML
// form), with overrides, palette colours, a size scale and the time after which the last particle
// has died.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/emitter.hpp"
#include "engine/json.hpp"
#include "engine/listeners.hpp"

namespace eng {
class Engine;
}

namespace game {

class Pex;
class RandomSource;

struct EmitterOptions {
    std::string name;  // the description file; ".json" is added when it names no form
    std::string directoryPrefix;
    eng::Json overrides = eng::Json::object();  // any emitter parameter
    std::optional<eng::Color> startColor, finishColor;
    std::optional<double> particleSizeScale;
};

class ParticleEmitter : public eng::Emitter {
  public:
    using eng::Emitter::Emitter;

    double duration = 0;
    double particleLifespan = 0;
    double particleLifespanVariance = 0;
    // ms after which every particle has died; absent for an emitter that runs until stopped.
    std::optional<double> cleanupDelay;
};

class Particles {
  public:
    // The engine for its frame listener, the resources and the textures.
    Particles(eng::Engine& engine, Pex& pex, RandomSource& random);
    ~Particles();

    // Null when the description cannot be read or names no texture.
    std::shared_ptr<ParticleEmitter> newEmitter(eng::Group* parent, const EmitterOptions& options);

    // The parameters newEmitter would use, without making the emitter.
    std::optional<eng::Json> readDescription(const EmitterOptions& options);

  private:
    eng::Engine& engine_;
    Pex& pex_;
    RandomSource& random_;
    eng::ListenerId frameListener_ = 0;
    std::vector<std::weak_ptr<ParticleEmitter>> emitters_;

    void step(double dtMs);
};

}  // namespace game
