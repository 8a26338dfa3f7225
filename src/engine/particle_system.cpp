/*
 * Turns an emitter description into moving particles. fromJson() fills the parameters and the
 * system keeps them; each update() then ages and moves the living particles through advance(),
 * drops the dead ones, and lets emit() add new ones while emitting is on. start() and stop() touch
 * only the emission, so living particles carry on either way. The random variation comes from one
 * seeded generator read through spread(), so the same seed, parameters and steps give the same
 * particles, and the order of the draws in emit() is part of that result.
 */
#include "engine/particle_system.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Leaves out as it was when the key is missing, not a number or not finite, so the caller's
// default doubles as the fallback.
void readNumber(const nlohmann::json& d, const char* key, double& out) {
    auto it = d.find(key);
    if (it != d.end() && it->is_number()) {
        double v = it->get<double>();
        if (std::isfinite(v)) out = v;
    }
}

// Goes through a double, so a fraction is cut towards zero (1.9 gives 1). The range is tested
// before the cast because casting a double that does not fit an int is undefined.
void readInt(const nlohmann::json& d, const char* key, int& out) {
    double v = out;
    readNumber(d, key, v);
    if (v >= -1e6 && v <= 1e6) out = static_cast<int>(v);
}

// The keys are the prefix plus the channel, such as startColorRed. Each channel falls back on its
// own, so a description may give only some of them.
void readColor(const nlohmann::json& d, const std::string& prefix, ParticleColor& out) {
    double r = out.r, g = out.g, b = out.b, a = out.a;
    readNumber(d, (prefix + "Red").c_str(), r);
    readNumber(d, (prefix + "Green").c_str(), g);
    readNumber(d, (prefix + "Blue").c_str(), b);
    readNumber(d, (prefix + "Alpha").c_str(), a);
    out = {static_cast<float>(r), static_cast<float>(g), static_cast<float>(b),
           static_cast<float>(a)};
}

float clamp01(float v) {
    return std::min(1.0f, std::max(0.0f, v));
}

}  // namespace

EmitterParams EmitterParams::fromJson(const nlohmann::json& d) {
    EmitterParams p;
    // Anything but an object yields the plain defaults; there is no error to report.
    if (!d.is_object()) return p;
    auto tex = d.find("textureFileName");
    if (tex != d.end() && tex->is_string()) p.textureFileName = tex->get<std::string>();
    readInt(d, "emitterType", p.emitterType);
    readNumber(d, "maxParticles", p.maxParticles);
    readNumber(d, "duration", p.duration);
    readNumber(d, "particleLifespan", p.particleLifespan);
    readNumber(d, "particleLifespanVariance", p.particleLifespanVariance);
    readNumber(d, "angle", p.angle);
    readNumber(d, "angleVariance", p.angleVariance);
    readNumber(d, "speed", p.speed);
    readNumber(d, "speedVariance", p.speedVariance);
    readNumber(d, "sourcePositionVariancex", p.sourcePositionVariancex);
    readNumber(d, "sourcePositionVariancey", p.sourcePositionVariancey);
    readNumber(d, "gravityx", p.gravityx);
    readNumber(d, "gravityy", p.gravityy);
    readNumber(d, "radialAcceleration", p.radialAcceleration);
    readNumber(d, "radialAccelVariance", p.radialAccelVariance);
    readNumber(d, "tangentialAcceleration", p.tangentialAcceleration);
    readNumber(d, "tangentialAccelVariance", p.tangentialAccelVariance);
    readNumber(d, "maxRadius", p.maxRadius);
    readNumber(d, "maxRadiusVariance", p.maxRadiusVariance);
    readNumber(d, "minRadius", p.minRadius);
    readNumber(d, "minRadiusVariance", p.minRadiusVariance);
    readNumber(d, "rotatePerSecond", p.rotatePerSecond);
    readNumber(d, "rotatePerSecondVariance", p.rotatePerSecondVariance);
    readNumber(d, "startParticleSize", p.startParticleSize);
    readNumber(d, "startParticleSizeVariance", p.startParticleSizeVariance);
    readNumber(d, "finishParticleSize", p.finishParticleSize);
    readNumber(d, "finishParticleSizeVariance", p.finishParticleSizeVariance);
    readNumber(d, "rotationStart", p.rotationStart);
    readNumber(d, "rotationStartVariance", p.rotationStartVariance);
    readNumber(d, "rotationEnd", p.rotationEnd);
    readNumber(d, "rotationEndVariance", p.rotationEndVariance);
    readColor(d, "startColor", p.startColor);
    readColor(d, "startColorVariance", p.startColorVariance);
    readColor(d, "finishColor", p.finishColor);
    readColor(d, "finishColorVariance", p.finishColorVariance);
    readInt(d, "blendFuncSource", p.blendFuncSource);
    readInt(d, "blendFuncDestination", p.blendFuncDestination);
    // A bounded pool: a damaged file must not ask for millions of particles.
    p.maxParticles = std::min(std::max(p.maxParticles, 0.0), 5000.0);
    return p;
}

// With 100 particles and a lifespan of 2 s this is 50 per second, which keeps the pool about full.
// A lifespan of zero or less gives 0, which update() takes as no emission.
double EmitterParams::emissionRate() const {
    return particleLifespan > 0 ? maxParticles / particleLifespan : 0;
}

ParticleSystem::ParticleSystem(EmitterParams params, unsigned seed)
    : params_(std::move(params)), rng_(seed) {}

double ParticleSystem::spread() {
    return std::uniform_real_distribution<double>(-1, 1)(rng_);
}

// Begins the duration anew. A new system is already active, so this is needed only to restart one
// or to rewind its clock.
void ParticleSystem::start() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
}

void ParticleSystem::stop() {
    active_ = false;
    // Time saved up towards the next particle is dropped, so it cannot count after a restart.
    emitCounter_ = 0;
}

void ParticleSystem::emit() {
    const EmitterParams& e = params_;
    Particle p;
    double life = e.particleLifespan + e.particleLifespanVariance * spread();
    p.timeToLive = static_cast<float>(std::max(0.0, life));
    p.x = static_cast<float>(e.sourcePositionVariancex * spread());
    // Negated like the vertical speed below, because the description's y grows upwards and the
    // particle's downwards.
    p.y = static_cast<float>(-e.sourcePositionVariancey * spread());
    // Radial and tangential acceleration are measured from this point, the emitter's origin, not
    // from where the particle was born.
    p.startX = p.startY = 0;

    // Kept in radians from here on. An angle of 90 with speed 100 gives vx near 0 and vy of -100,
    // which is up the screen.
    double angle = (e.angle + e.angleVariance * spread()) * kPi / 180.0;
    double speed = e.speed + e.speedVariance * spread();
    p.vx = static_cast<float>(std::cos(angle) * speed);
    p.vy = static_cast<float>(-std::sin(angle) * speed);
    p.radialAccel = static_cast<float>(e.radialAcceleration + e.radialAccelVariance * spread());
    p.tangentialAccel =
        static_cast<float>(e.tangentialAcceleration + e.tangentialAccelVariance * spread());

    // The changes per second below divide by this, so a life of zero must not reach them. The
    // particle's own timeToLive stays 0, and the next update() that moves time on removes it.
    float ttl = std::max(p.timeToLive, 1e-4f);
    double startRadius = e.maxRadius + e.maxRadiusVariance * spread();
    double endRadius = e.minRadius + e.minRadiusVariance * spread();
    p.radius = static_cast<float>(startRadius);
    p.radiusDelta = static_cast<float>((endRadius - startRadius) / ttl);
    p.angle = static_cast<float>(angle);
    // Held in radians per second, since advance() adds it straight to p.angle.
    p.degreesPerSecond =
        static_cast<float>((e.rotatePerSecond + e.rotatePerSecondVariance * spread()) * kPi / 180);

    // Sizes are cut at zero before the change is worked out. Growing from 10 to 20 over 2 s gives
    // a sizeDelta of 5 per second.
    double startSize = std::max(0.0, e.startParticleSize + e.startParticleSizeVariance * spread());
    double endSize =
        e.finishParticleSize == -1
            ? startSize
            : std::max(0.0, e.finishParticleSize + e.finishParticleSizeVariance * spread());
    p.size = static_cast<float>(startSize);
    p.sizeDelta = static_cast<float>((endSize - startSize) / ttl);

    double rotStart = e.rotationStart + e.rotationStartVariance * spread();
    double rotEnd = e.rotationEnd + e.rotationEndVariance * spread();
    p.rotation = static_cast<float>(rotStart);
    p.rotationDelta = static_cast<float>((rotEnd - rotStart) / ttl);

    // Clamps both end colours before their difference is taken, so the fade runs between colours
    // that can be shown and arrives at the finish as the life ends.
    auto channel = [&](float base, float var) {
        return clamp01(static_cast<float>(base + var * spread()));
    };
    ParticleColor s{channel(e.startColor.r, e.startColorVariance.r),
                    channel(e.startColor.g, e.startColorVariance.g),
                    channel(e.startColor.b, e.startColorVariance.b),
                    channel(e.startColor.a, e.startColorVariance.a)};
    ParticleColor f{channel(e.finishColor.r, e.finishColorVariance.r),
                    channel(e.finishColor.g, e.finishColorVariance.g),
                    channel(e.finishColor.b, e.finishColorVariance.b),
                    channel(e.finishColor.a, e.finishColorVariance.a)};
    p.color = s;
    p.colorDelta = {(f.r - s.r) / ttl, (f.g - s.g) / ttl, (f.b - s.b) / ttl, (f.a - s.a) / ttl};
    // Radial mode replaces the scattered position with one on the circle, so the particle is
    // already in place before its first advance().
    if (e.emitterType == 1) {
        p.x = std::cos(p.angle) * p.radius;
        p.y = -std::sin(p.angle) * p.radius;
    }
    particles_.push_back(p);
}

void ParticleSystem::advance(Particle& p, float dt) const {
    const EmitterParams& e = params_;
    // Radial mode works the position out afresh from angle and radius; velocity, gravity and the
    // two accelerations play no part.
    if (e.emitterType == 1) {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.radiusDelta * dt;
        p.x = std::cos(p.angle) * p.radius;
        p.y = -std::sin(p.angle) * p.radius;
    } else {
        float dx = p.x - p.startX, dy = p.y - p.startY;
        float len = std::sqrt(dx * dx + dy * dy);
        float rx = 0, ry = 0;
        // A particle exactly on the origin has no outward direction, so for this step only gravity
        // pulls it; dividing by len would give NaN.
        if (len > 0) {
            rx = dx / len;
            ry = dy / len;
        }
        // The outward direction turned by a quarter. For a particle to the right of the origin,
        // (1, 0) becomes (0, 1), so a positive tangential acceleration pushes it down the screen.
        float tx = -ry, ty = rx;
        float ax = rx * p.radialAccel + tx * p.tangentialAccel + static_cast<float>(e.gravityx);
        // Gravity is subtracted because of the flipped y: a gravityy of -100 gives +100 here, a
        // fall.
        float ay = ry * p.radialAccel + ty * p.tangentialAccel - static_cast<float>(e.gravityy);
        // Velocity changes before position, so the new speed already counts in this step.
        p.vx += ax * dt;
        p.vy += ay * dt;
        p.x += p.vx * dt;
        p.y += p.vy * dt;
    }
    p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
    p.rotation += p.rotationDelta * dt;
    p.color = {clamp01(p.color.r + p.colorDelta.r * dt), clamp01(p.color.g + p.colorDelta.g * dt),
               clamp01(p.color.b + p.colorDelta.b * dt), clamp01(p.color.a + p.colorDelta.a * dt)};
}

void ParticleSystem::update(double dtSeconds) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(dtSeconds > 0)) return;
    float dt = static_cast<float>(dtSeconds);
    for (auto& p : particles_) {
        p.timeToLive -= dt;
        if (p.timeToLive > 0) advance(p, dt);
    }
    // The dead leave before the emission, so their places count as room for new particles in the
    // same update.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.timeToLive <= 0; }),
                     particles_.end());

    if (!active_) return;
    double rate = params_.emissionRate();
    if (rate > 0) {
        double interval = 1.0 / rate;
        emitCounter_ += dtSeconds;
        // Whole particles owed so far; the rest of the time is carried over. With an interval of
        // 0.01 s and a step of 0.025 s, two are due and 0.005 s remains.
        double due = std::floor(emitCounter_ / interval);
        emitCounter_ -= due * interval;
        // Particles that find no room are dropped, not owed, since their time is already
        // subtracted; a full pool causes no burst later. Room can be negative if maxParticles was
        // lowered through params(), and then none are emitted.
        double room = params_.maxParticles - static_cast<double>(particles_.size());
        for (double n = std::min(due, room); n >= 1; --n) emit();
    }
    elapsed_ += dtSeconds;
    // Tested after the emission, so the update that crosses the duration still emits for its whole
    // step, and a duration of 0 gets one update's worth.
    if (params_.duration >= 0 && elapsed_ >= params_.duration) stop();
}

}  // namespace eng
