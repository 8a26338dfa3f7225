/*
 * Builds particle emitters from description files and advances them on each engine frame.
 * readDescription merges the file with the caller's overrides into one parameter record, and
 * newEmitter turns that record into an emitter with its texture, seed and cleanup time. The
 * emitters are tracked through weak pointers, so this list never keeps one alive, and step drops
 * those that have gone.
 */
#include "toolkit/particles.hpp"

#include <algorithm>
#include <cmath>

#include "engine/console.hpp"
#include "engine/engine.hpp"
#include "toolkit/pex.hpp"
#include "toolkit/random_source.hpp"
#include "toolkit/string_extensions.hpp"

namespace game {

Particles::Particles(eng::Engine& engine, Pex& pex, RandomSource& random)
    : engine_(engine), pex_(pex), random_(random) {
    frameListener_ =
        engine_.addFrameListener([this](const eng::FrameEvent& frame) { step(frame.deltaMs); });
}

// The listener captures this, so it must be removed before the object goes.
Particles::~Particles() {
    engine_.removeFrameListener(frameListener_);
}

std::optional<eng::Json> Particles::readDescription(const EmitterOptions& o) {
    std::string name = o.name;
    // Looks for the extension anywhere in the name: "spark" becomes "spark.json", while
    // "spark.pex" stays as it is.
    if (!strings::contains(name, ".json") && !strings::contains(name, ".pex")) name += ".json";
    std::string path = o.directoryPrefix + name;
    eng::Json params;
    if (strings::contains(name, ".json")) {
        auto text = engine_.storage().read(eng::Area::kResources, path);
        auto parsed = text ? eng::parseJson(*text) : std::nullopt;
        if (!parsed || !parsed->is_object()) {
            eng::consoleLine("particles.newEmitter() - cannot read " + path);
            return std::nullopt;
        }
        params = *parsed;
    } else {
        auto loaded = pex_.load(path);
        if (!loaded) {
            eng::consoleLine("particles.newEmitter() - cannot read " + path);
            return std::nullopt;
        }
        params = *loaded;
    }
    // Checked before the overrides are applied, so the file itself must name a texture. An
    // override of textureFileName replaces the prefixed path and must therefore carry its own
    // directory.
    auto texture = eng::getString(params, "textureFileName");
    if (!texture) return std::nullopt;
    params["textureFileName"] = o.directoryPrefix + *texture;

    // Overrides come before the colours and the scale, so startColor and finishColor win over
    // them, and particleSizeScale multiplies an overridden size: 20 at scale 0.5 becomes 10.
    if (o.overrides.is_object())
        for (auto it = o.overrides.begin(); it != o.overrides.end(); ++it)
            params[it.key()] = it.value();
    if (o.startColor) {
        params["startColorRed"] = o.startColor->r;
        params["startColorGreen"] = o.startColor->g;
        params["startColorBlue"] = o.startColor->b;
    }
    if (o.finishColor) {
        params["finishColorRed"] = o.finishColor->r;
        params["finishColorGreen"] = o.finishColor->g;
        params["finishColorBlue"] = o.finishColor->b;
    }
    if (o.particleSizeScale) {
        for (const char* field : {"startParticleSize", "finishParticleSize"}) {
            auto size = eng::getDouble(params, field, -1e9, 1e9);
            if (size) params[field] = *size * *o.particleSizeScale;
        }
    }
    return params;
}

std::shared_ptr<ParticleEmitter> Particles::newEmitter(eng::Group* parent,
                                                       const EmitterOptions& options) {
    auto params = readDescription(options);
    if (!params) return nullptr;
    std::string textureFile = (*params)["textureFileName"].get<std::string>();
    auto image = engine_.video().newImage(textureFile, eng::Area::kResources);
    // A missing texture is only reported; the emitter is still made, with a null texture.
    if (!image) eng::consoleLine("particles.newEmitter() - cannot load texture " + textureFile);
    auto emitter = std::make_shared<ParticleEmitter>(*params, image ? image->texture() : nullptr,
                                                     random_.childSeed());
    auto number = [&](const char* field) {
        return eng::getDouble(*params, field, -1e9, 1e9).value_or(0);
    };
    emitter->duration = number("duration");
    emitter->particleLifespan = number("particleLifespan");
    emitter->particleLifespanVariance = number("particleLifespanVariance");
    // A negative duration leaves cleanupDelay absent. Otherwise the longest possible life counts:
    // 0.1 s plus a lifespan of 0.2 s sums to slightly over 0.3, and the small subtraction keeps
    // the result at 300 ms instead of 301.
    if (emitter->duration >= 0) {
        double seconds =
            emitter->duration + emitter->particleLifespan + emitter->particleLifespanVariance;
        // Rounded up, but not past a whole millisecond that sums of tenths just miss.
        emitter->cleanupDelay = std::ceil(seconds * 1000 - 1e-6);
    }
    // With no parent, the caller has to hold the returned pointer or the emitter is destroyed.
    if (parent) parent->insert(emitter);
    emitters_.push_back(emitter);
    return emitter;
}

void Particles::step(double dtMs) {
    emitters_.erase(std::remove_if(emitters_.begin(), emitters_.end(),
                                   [](const auto& e) { return e.expired(); }),
                    emitters_.end());
    // The loop runs over a copy, so emitters_ can change during an update without breaking the
    // iteration. Updates take seconds: 16 ms is passed as 0.016.
    auto live = emitters_;
    for (const auto& weak : live)
        if (auto e = weak.lock()) e->update(dtMs / 1000);
}

}  // namespace game
