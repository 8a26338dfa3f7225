#include "startup/android_back_button.hpp"

#include "app.hpp"
#include "startup/globals.hpp"
#include "toolkit/popups.hpp"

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

AndroidBackButton::AndroidBackButton(App& app) : app_(app), scope_(app.engine()) {
    scope_.onKey([this](const eng::KeyEvent& key) { return onKey(key); });
}

bool AndroidBackButton::onKey(const eng::KeyEvent& key) {
    // A native alert on screen is the phone's own: the key closes it without an answer.
    if (key.name == "back" && app_.alert().current()) {
        if (key.phase == eng::KeyEvent::Phase::Up) app_.alert().dismiss();
        return true;
    }
    auto hook = [this] {
        return onBackButtonPressed(app_.engine().scenes().getSceneName("current"),
                                   app_.engine().scenes().getSceneName("overlay"));
    };
    switch (decider_.decide(key, app_.popups->numPopupsShowing(), hook,
                            app_.engine().scenes().getSceneName("current"))) {
        case BackAction::PassOn:
            return false;
        case BackAction::Consume:
            return true;
        case BackAction::PopPopup:
            app_.popups->pop(true);
            return true;
        case BackAction::ExitDialog:
            if (adverts_) adverts_->possiblyShowExitAd();
            exitDialogShow();
            return true;
    }
    return true;
}

void AndroidBackButton::exitDialogShow() {
    app_.alert().show("Exit Game", "Are you sure?", {"No", "Yes"}, [this](int button) {
        if (button == 2) {
            app_.engine().services().logEvent("Exit dialog - user exited");
            app_.engine().quit();
        } else {
            app_.engine().services().logEvent("Exit dialog - user did not exit");
        }
    });
}

}  // namespace game
