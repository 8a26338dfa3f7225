// A particle simulation for emitter descriptions in the Particle Designer format: gravity mode
// (speed, angle, gravity, radial and tangential acceleration) and radial mode (particles circling
// in from a radius). Positions are relative to the emitter's own origin, in content units with y
// growing downwards; the description itself is written with y growing upwards, so its angles and
// gravity are flipped on the way in.
#pragma once

#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

struct ParticleColor {
    float r = 1, g = 1, b = 1, a = 1;
};

struct EmitterParams {
    std::string textureFileName;
    int emitterType = 0;  // 0 gravity, 1 radial
    double maxParticles = 100;
    double duration = -1;  // seconds; negative: until stopped
    double particleLifespan = 1, particleLifespanVariance = 0;
    double angle = 0, angleVariance = 0;  // degrees, counter-clockwise from +x
    double speed = 0, speedVariance = 0;
    double sourcePositionVariancex = 0, sourcePositionVariancey = 0;
    double gravityx = 0, gravityy = 0;
    double radialAcceleration = 0, radialAccelVariance = 0;
    double tangentialAcceleration = 0, tangentialAccelVariance = 0;
    double maxRadius = 0, maxRadiusVariance = 0, minRadius = 0, minRadiusVariance = 0;
    double rotatePerSecond = 0, rotatePerSecondVariance = 0;
    double startParticleSize = 10, startParticleSizeVariance = 0;
    double finishParticleSize = 10, finishParticleSizeVariance = 0;  // -1: keep the start size
    double rotationStart = 0, rotationStartVariance = 0, rotationEnd = 0, rotationEndVariance = 0;
    ParticleColor startColor, startColorVariance{0, 0, 0, 0};
    ParticleColor finishColor, finishColorVariance{0, 0, 0, 0};
    int blendFuncSource = 770, blendFuncDestination = 771;  // GL blend factors

    // Reads the fields the simulation knows; others are ignored here (the emitter keeps them).
    // Values of the wrong type keep their defaults.
    static EmitterParams fromJson(const nlohmann::json& description);

    // Particles per second: maxParticles / particleLifespan.
    double emissionRate() const;
    // Destination factor GL_ONE: colours add up.
    bool additive() const { return blendFuncDestination == 1; }
};

struct Particle {
    float x = 0, y = 0;
    float startX = 0, startY = 0;
    float vx = 0, vy = 0;
    float radialAccel = 0, tangentialAccel = 0;
    // Radial mode.
    float angle = 0, degreesPerSecond = 0, radius = 0, radiusDelta = 0;
    float size = 0, sizeDelta = 0;
    float rotation = 0, rotationDelta = 0;
    ParticleColor color, colorDelta;
    float timeToLive = 0;
};

class ParticleSystem {
  public:
    explicit ParticleSystem(EmitterParams params, unsigned seed = 1);

    // Moves the simulation on by dt seconds: ages and moves the living particles, then emits.
    void update(double dtSeconds);
    void start();
    // Stops emitting; living particles run out their lives.
    void stop();

    bool emitting() const { return active_; }
    const std::vector<Particle>& particles() const { return particles_; }
    const EmitterParams& params() const { return params_; }
    EmitterParams& params() { return params_; }

  private:
    EmitterParams params_;
    std::vector<Particle> particles_;
    std::mt19937 rng_;
    double emitCounter_ = 0;
    double elapsed_ = 0;
    bool active_ = true;

    double spread();  // uniform in [-1, 1]
    void emit();
    void advance(Particle& p, float dt) const;
};

}  // namespace eng
