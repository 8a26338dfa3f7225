/*
 * Imitates a sign-in with timers: init() for Game Center and login() both go through afterDelay(),
 * which marks the player connected later and then tells the listener.
 */
#include "engine/game_network.hpp"

#include <algorithm>
#include <utility>

namespace eng {

SandboxGameNetwork::~SandboxGameNetwork() {
    // The timer callbacks capture this, so none may fire after the sandbox is gone.
    for (TimerHandle h : pending_) timers_.cancel(h);
}

void SandboxGameNetwork::afterDelay(std::function<void()> fn) {
    // Handles of timers that have fired are dropped here, which keeps the list from growing.
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                  [this](TimerHandle h) { return !timers_.isPending(h); }),
                   pending_.end());
    pending_.push_back(
        timers_.performWithDelay(kSignInDelayMs, [fn = std::move(fn)](int) { fn(); }));
}

void SandboxGameNetwork::init(GameNetworkService service, InitListener listener) {
    // Game Center authenticates the local player by itself; Google Play waits for a sign-in.
    if (service != GameNetworkService::kGameCenter) return;
    afterDelay([this, listener = std::move(listener)] {
        connected_ = true;
        if (listener) listener(true);
    });
}

void SandboxGameNetwork::login(bool, LoginListener listener) {
    afterDelay([this, listener = std::move(listener)] {
        // Set first, so that a listener asking isConnected() gets true.
        connected_ = true;
        if (listener) listener();
    });
}

}  // namespace eng
