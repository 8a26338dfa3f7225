// A particle emitter on the display: a group whose children are the living particles, each drawn
// as the description's texture at the particle's size, colour and rotation. The owner moves it on
// once per frame with update().
#pragma once

#include <memory>

#include "engine/display.hpp"
#include "engine/particle_system.hpp"

namespace eng {

class Emitter : public Group {
  public:
    // The whole description is kept (fields the simulation does not read pass through);
    // texture may be null, which draws nothing but still simulates.
    Emitter(nlohmann::json description, std::shared_ptr<Texture> texture, unsigned seed = 1);
    const char* kind() const override { return "emitter"; }

    void update(double dtSeconds);
    void start() { system_.start(); }
    void stop() { system_.stop(); }

    const nlohmann::json& description() const { return description_; }
    const ParticleSystem& system() const { return system_; }

  private:
    nlohmann::json description_;
    std::shared_ptr<Texture> texture_;
    ParticleSystem system_;
    std::shared_ptr<Group> layer_;  // the particles; a child group so that callers may add others

    void sync();
};

}  // namespace eng
