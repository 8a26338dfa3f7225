/*
 * Decides what a press of the back key does and carries it out. BackKeyDecider turns a key event
 * and the screen's state into a BackAction without touching the engine; AndroidBackButton's
 * listener feeds it and acts on the result. An open native alert is handled before the decider is
 * asked. The listener's return value says whether the key was taken.
 */
#include "startup/android_back_button.hpp"

#include "engine/alert.hpp"
#include "engine/engine.hpp"
#include "setup/globals.hpp"
#include "state/adverts.hpp"
#include "toolkit/popups.hpp"

namespace game {

BackAction BackKeyDecider::decide(const eng::KeyEvent& key, size_t numPopups,
                                  const std::function<bool()>& hook,
                                  const std::string& currentScene) {
    if (key.name != "back") return BackAction::kPassOn;
    if (key.phase == eng::KeyEvent::Phase::kDown) {
        // The down is taken and the work waits for the key-up, so one press acts once. The flag is
        // never cleared.
        downSeen_ = true;
        return BackAction::kConsume;
    }
    // A key-up left over from before start-up is not ours to judge.
    if (!downSeen_) return BackAction::kPassOn;
    // The order matters: with two popups on the title screen, two presses close them one by one,
    // and the third reaches the hook, then the exit dialog if the hook declines.
    if (numPopups > 0) return BackAction::kPopPopup;
    if (hook && hook()) return BackAction::kConsume;
    if (currentScene == "scene_title") return BackAction::kExitDialog;
    return BackAction::kConsume;
}

AndroidBackButton::AndroidBackButton(eng::Engine& engine, eng::Alert& alert, Popups& popups,
                                     Adverts& adverts)
    : engine_(engine), alert_(alert), popups_(popups), adverts_(adverts), scope_(engine) {
    scope_.onKey([this](const eng::KeyEvent& key) { return onKey(key); });
}

bool AndroidBackButton::onKey(const eng::KeyEvent& key) {
    // A native alert on screen is the phone's own: the key closes it without an answer.
    if (key.name == "back" && alert_.current()) {
        // Both phases are taken, so the same press does not also close a popup under the alert.
        if (key.phase == eng::KeyEvent::Phase::kUp) alert_.dismiss();
        return true;
    }
    auto hook = [this] {
        return onBackButtonPressed(engine_.scenes().getSceneName("current"),
                                   engine_.scenes().getSceneName("overlay"));
    };
    switch (decider_.decide(key, popups_.numPopupsShowing(), hook,
                            engine_.scenes().getSceneName("current"))) {
        case BackAction::kPassOn:
            return false;
        case BackAction::kConsume:
            return true;
        case BackAction::kPopPopup:
            popups_.pop(true);
            return true;
        case BackAction::kExitDialog:
            adverts_.possiblyShowExitAd();
            exitDialogShow();
            return true;
    }
    return true;
}

void AndroidBackButton::exitDialogShow() {
    alert_.show("Exit Game", "Are you sure?", {"No", "Yes"}, [this](int button) {
        // Buttons count from 1 in the order of the labels, so 2 is "Yes".
        if (button == 2) {
            engine_.services().logEvent("Exit dialog - user exited");
            engine_.quit();
        } else {
            engine_.services().logEvent("Exit dialog - user did not exit");
        }
    });
}

}  // namespace game
