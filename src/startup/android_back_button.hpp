// The device back key (Escape on a desktop): closes the topmost popup, or on the title screen
// offers to leave the game. The key never closes the app without the player's word.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "engine/input.hpp"
#include "engine/scope.hpp"

namespace eng {
class Alert;
class Engine;
}  // namespace eng

namespace game {

enum class BackAction {
    kPassOn,      // not ours: another key, or a key-up with no key-down seen yet
    kConsume,     // taken, nothing more to do
    kPopPopup,    // close the topmost popup of the stack
    kExitDialog,  // offer an exit advert and ask whether to leave
};

class Adverts;
class Popups;

class BackKeyDecider {
  public:
    // hook: the app's own say, asked only when no popup is open; true means handled.
    BackAction decide(const eng::KeyEvent& key, size_t numPopups, const std::function<bool()>& hook,
                      const std::string& currentScene);

  private:
    bool downSeen_ = false;
};

// Installs the key listener when made; it goes with the module.
class AndroidBackButton {
  public:
    // The ad rotation may show an exit advert before the exit dialog.
    AndroidBackButton(eng::Engine& engine, eng::Alert& alert, Popups& popups, Adverts& adverts);

    // "Exit Game" / "Are you sure?": "Yes" ends the app.
    void exitDialogShow();

  private:
    eng::Engine& engine_;
    eng::Alert& alert_;
    Popups& popups_;
    Adverts& adverts_;
    BackKeyDecider decider_;
    eng::Scope scope_;

    bool onKey(const eng::KeyEvent& key);
};

}  // namespace game
