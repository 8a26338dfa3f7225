/*
 * Shows a particle simulation as a pool of images. Each update steps the system, then sync()
 * matches the number of images to the living particles and copies their state across.
 */
#include "engine/emitter.hpp"

namespace eng {

Emitter::Emitter(nlohmann::json description, std::shared_ptr<Texture> texture, unsigned seed)
    : description_(std::move(description)),
      texture_(std::move(texture)),
      system_(EmitterParams::fromJson(description_), seed),
      layer_(std::make_shared<Group>()) {
    name = "emitter";
    layer_->name = "particles";
}

void Emitter::update(double dtSeconds) {
    // The layer joins on the first update, and again if something has detached it.
    if (!layer_->parent()) insert(layer_);
    system_.update(dtSeconds);
    sync();
}

void Emitter::sync() {
    const auto& particles = system_.particles();
    // Reuse the images; only the count changes from frame to frame.
    while (layer_->numChildren() > particles.size()) layer_->remove(*layer_->children().back());
    while (layer_->numChildren() < particles.size()) {
        auto img = std::make_shared<Image>(system_.params().textureFileName, texture_, 1, 1);
        img->blend = system_.params().additive() ? BlendMode::kAdd : BlendMode::kNormal;
        layer_->insert(img);
    }
    // Image i shows particle i only for this frame, so everything that varies is rewritten. The
    // cast relies on the layer holding nothing but images.
    for (size_t i = 0; i < particles.size(); ++i) {
        const Particle& p = particles[i];
        auto& img = static_cast<Image&>(*layer_->child(i));
        img.x = p.x;
        img.y = p.y;
        img.setWidth(p.size);
        img.setHeight(p.size);
        img.rotation = -p.rotation;  // the description turns counter-clockwise
        img.fill = {p.color.r, p.color.g, p.color.b, 1};
        img.alpha = p.color.a;
    }
}

}  // namespace eng
