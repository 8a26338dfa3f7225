// Scenes: the game's screens, each with a view group in the stage's scenes layer. Going to a scene
// creates it when it is new, then runs: current hide(will), new show(will), the effect over its
// time, current hide(did), new show(did). Hidden scenes keep their views until removeHidden().
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/display.hpp"

namespace eng {

class Clock;

enum class Phase { kWill, kDid };

class Scene {
  public:
    virtual ~Scene() = default;
    virtual void create(Group& view) { (void)view; }
    virtual void show(Phase phase) { (void)phase; }
    virtual void hide(Phase phase) { (void)phase; }
    // The view is taken off the stage right after this.
    virtual void destroy() {}

    const std::string& name() const { return name_; }
    Group& view() { return *view_; }

  private:
    friend class SceneManager;
    std::string name_;
    std::shared_ptr<Group> view_;
};

struct SceneOptions {
    enum class Effect { kNone, kFade, kCrossFade };
    Effect effect = Effect::kNone;
    double time = 500;  // ms; fade: half to fade out, half to fade in
};

class SceneManager {
  public:
    using Factory = std::function<std::unique_ptr<Scene>()>;

    SceneManager(Group& layer, const Clock& clock);
    ~SceneManager();

    void registerScene(const std::string& name, Factory factory);

    // False, with a console line, for a scene never registered or the current one. A request made
    // while a change is running is carried out when it ends (the last request wins).
    bool gotoScene(const std::string& name, const SceneOptions& options = {});
    // "current", "previous" or "overlay": the scene's name, or "" when there is none.
    std::string getSceneName(const std::string& which) const;
    // Destroys every scene that is not on screen; going back to one creates it afresh.
    void removeHidden();
    // Destroys every scene, the one on screen too, and forgets how to make them: for the end of a
    // run, before the modules the scenes hold go.
    void clear();

    // A scene over the current one, shown and hidden at once; hiding destroys it.
    bool showOverlay(const std::string& name);
    void hideOverlay();

    Scene* find(const std::string& name) const;
    bool isChanging() const { return change_.has_value(); }

    // Advances a running scene change; the engine calls it in the transitions phase.
    void update();

  private:
    struct Change {
        Scene* from;
        Scene* to;
        SceneOptions options;
        double startMs;
    };

    Group& layer_;
    const Clock& clock_;
    std::map<std::string, Factory> factories_;
    std::map<std::string, std::unique_ptr<Scene>> scenes_;  // created ones
    Scene* current_ = nullptr;
    Scene* overlay_ = nullptr;
    std::string previous_;
    std::optional<Change> change_;
    std::optional<std::pair<std::string, SceneOptions>> queued_;
    std::vector<std::unique_ptr<Scene>> graveyard_;

    Scene* obtain(const std::string& name);
    void destroy(const std::string& name);
    void finishChange();
};

}  // namespace eng
