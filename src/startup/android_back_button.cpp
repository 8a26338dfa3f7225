#include "startup/android_back_button.hpp"

namespace game {

BackAction BackKeyDecider::decide(const eng::KeyEvent& key, size_t numPopups,
                                  const std::function<bool()>& hook,
                                  const std::string& currentScene) {
    if (key.name != "back") return BackAction::PassOn;
    if (key.phase == eng::KeyEvent::Phase::Down) {
        downSeen_ = true;
        return BackAction::Consume;
    }
    // A key-up left over from before start-up is not ours to judge.
    if (!downSeen_) return BackAction::PassOn;
    if (numPopups > 0) return BackAction::PopPopup;
    if (hook && hook()) return BackAction::Consume;
    if (currentScene == "scene_title") return BackAction::ExitDialog;
    return BackAction::Consume;
}

}  // namespace game
