/*
 * Creates scenes on demand and moves between them as a small state machine. gotoScene() opens a
 * Change, update() sets both views' opacity from the clock, and finishChange() closes it and
 * starts a queued request. current_ names the new scene from the start of the change, while
 * change_ still holds the old one. current_, overlay_ and change_ are plain pointers to scenes
 * owned by scenes_, so they must let go of a scene before it is destroyed.
 */
#include "engine/scene.hpp"

#include <algorithm>
#include <vector>

#include "engine/clock.hpp"
#include "engine/console.hpp"

namespace eng {

SceneManager::SceneManager(Group& layer, const Clock& clock) : layer_(layer), clock_(clock) {}

SceneManager::~SceneManager() {
    // Takes the views off the layer without running the scenes' destroy() handlers; clear() is
    // what runs those.
    for (auto& [name, scene] : scenes_) scene->view_->removeSelf();
}

void SceneManager::registerScene(const std::string& name, Factory factory) {
    // An empty factory is ignored. A second one under the same name replaces the first, but a
    // scene already created stays until it is destroyed.
    if (factory) factories_[name] = std::move(factory);
}

Scene* SceneManager::find(const std::string& name) const {
    auto it = scenes_.find(name);
    return it == scenes_.end() ? nullptr : it->second.get();
}

Scene* SceneManager::obtain(const std::string& name) {
    if (Scene* existing = find(name)) return existing;
    auto factory = factories_.find(name);
    if (factory == factories_.end()) return nullptr;
    std::unique_ptr<Scene> scene = factory->second();
    if (!scene) return nullptr;
    scene->name_ = name;
    scene->view_ = std::make_shared<Group>();
    scene->view_->name = name;
    scene->view_->isVisible = false;
    layer_.insert(scene->view_);
    Scene* raw = scene.get();
    // Stored before create() runs, so a lookup of this name from inside create() finds the scene
    // instead of making another.
    scenes_[name] = std::move(scene);
    raw->create(*raw->view_);
    return raw;
}

bool SceneManager::gotoScene(const std::string& name, const SceneOptions& options) {
    if (change_) {
        // The name is not checked yet: true means only that the request was taken, and an unknown
        // name gets its console line when the queue is run.
        queued_.emplace(name, options);
        return true;
    }
    if (!factories_.count(name)) {
        consoleLine("scenes: no scene named '" + name + "'");
        return false;
    }
    if (current_ && current_->name() == name) {
        consoleLine("scenes: '" + name + "' is already the current scene");
        return false;
    }
    Scene* to = obtain(name);
    if (!to) {
        consoleLine("scenes: the scene '" + name + "' could not be made");
        return false;
    }
    Scene* from = current_;
    previous_ = from ? from->name() : previous_;
    current_ = to;
    to->view_->toFront();
    if (overlay_) overlay_->view_->toFront();
    // Set before the handlers below run, so a gotoScene() made from hide(will) or show(will) is
    // queued rather than nested in this one.
    change_ = Change{from, to, options, clock_.nowMs()};
    if (from) from->hide(Phase::kWill);
    to->view_->isVisible = true;
    to->view_->alpha = options.effect == SceneOptions::Effect::kNone ? 1 : 0;
    to->show(Phase::kWill);
    // A time of zero, a negative one or NaN ends the change here, which also keeps update() from
    // dividing by it.
    if (options.effect == SceneOptions::Effect::kNone || !(options.time > 0)) finishChange();
    return true;
}

void SceneManager::update() {
    graveyard_.clear();
    if (!change_) return;
    const Change& c = *change_;
    // The tiny addend keeps rounding from leaving p just short of 1 when the time is up.
    double p = std::clamp((clock_.nowMs() - c.startMs) / c.options.time + 1e-9, 0.0, 1.0);
    float out = 1, in = 1;
    if (c.options.effect == SceneOptions::Effect::kFade) {
        // With a time of 500, 125 ms in gives p = 0.25, so the old view is at 0.5 and the new one
        // at 0; at 375 ms the old is at 0 and the new at 0.5.
        out = p < 0.5 ? static_cast<float>(1 - 2 * p) : 0;
        in = p < 0.5 ? 0 : static_cast<float>(2 * p - 1);
    } else {
        out = static_cast<float>(1 - p);
        in = static_cast<float>(p);
    }
    if (c.from) c.from->view_->alpha = out;
    c.to->view_->alpha = in;
    if (p >= 1) finishChange();
}

void SceneManager::finishChange() {
    Change c = *change_;
    if (c.from) {
        c.from->view_->isVisible = false;
        c.from->view_->alpha = 1;
    }
    c.to->view_->alpha = 1;
    // Cleared before the did handlers, working from the copy, so a gotoScene() made in one of them
    // starts at once.
    change_.reset();
    if (c.from) c.from->hide(Phase::kDid);
    c.to->show(Phase::kDid);
    // If a did handler has started a change of its own, the queued request waits for that one to
    // end.
    if (queued_ && !change_) {
        auto next = std::move(*queued_);
        // Emptied before the call, because gotoScene() can finish at once and come back into this
        // method.
        queued_.reset();
        gotoScene(next.first, next.second);
    }
}

std::string SceneManager::getSceneName(const std::string& which) const {
    if (which == "current") return current_ ? current_->name() : "";
    if (which == "previous") return previous_;
    if (which == "overlay") return overlay_ ? overlay_->name() : "";
    return "";
}

void SceneManager::destroy(const std::string& name) {
    auto it = scenes_.find(name);
    if (it == scenes_.end()) return;
    std::unique_ptr<Scene> scene = std::move(it->second);
    // Out of the map before its handler runs, so find() no longer returns a scene that is being
    // destroyed.
    scenes_.erase(it);
    scene->destroy();
    scene->view_->removeSelf();
    // Kept until the next frame: the scene's own handler may be what asked for this.
    graveyard_.push_back(std::move(scene));
}

void SceneManager::removeHidden() {
    std::vector<std::string> hidden;
    for (auto& [name, scene] : scenes_) {
        bool inUse = scene.get() == current_ || scene.get() == overlay_ ||
                     (change_ && scene.get() == change_->from);
        if (!inUse) hidden.push_back(name);
    }
    // Names are gathered first because destroy() erases from the map the loop above walks.
    for (const auto& name : hidden) destroy(name);
}

void SceneManager::clear() {
    // The change, the queue and the plain pointers go first, so nothing refers to the scenes
    // destroyed below. No hide() is sent. The graveyard is emptied here too, without waiting for a
    // frame, so this must not be called from a scene's own handler.
    change_.reset();
    queued_.reset();
    current_ = overlay_ = nullptr;
    std::vector<std::string> names;
    for (auto& [name, scene] : scenes_) names.push_back(name);
    for (const auto& name : names) destroy(name);
    graveyard_.clear();
    factories_.clear();
}

bool SceneManager::showOverlay(const std::string& name) {
    // The old overlay goes even if the new one then cannot be shown.
    if (overlay_) hideOverlay();
    if (current_ && current_->name() == name) return false;
    Scene* scene = obtain(name);
    if (!scene) {
        consoleLine("scenes: no overlay scene named '" + name + "'");
        return false;
    }
    overlay_ = scene;
    scene->view_->toFront();
    scene->view_->isVisible = true;
    scene->show(Phase::kWill);
    scene->show(Phase::kDid);
    return true;
}

void SceneManager::hideOverlay() {
    Scene* scene = overlay_;
    if (!scene) return;
    scene->hide(Phase::kWill);
    scene->view_->isVisible = false;
    scene->hide(Phase::kDid);
    // Kept set through both hide() calls, so getSceneName("overlay") still answers in them, and
    // cleared before the scene is destroyed.
    overlay_ = nullptr;
    destroy(scene->name());
}

}  // namespace eng
