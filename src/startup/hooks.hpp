// The points where the online modules call services that other modules provide: the friends'
// requests. An empty hook does nothing, so the callers stay the same
// whether or not the provider exists.
#pragma once

#include <functional>
#include <string>
#include <utility>

namespace game {

// How the friends' requests popup draws its buttons and what accepting coins does.
struct AppRequestsOptions {
    std::string sendButtonImage;
    float sendButtonWidth = 0, sendButtonHeight = 0;
    std::string acceptButtonImage;
    float acceptButtonWidth = 0, acceptButtonHeight = 0;
    std::function<void()> acceptCoins;
};

struct Hooks {
    // Whether the friends' requests popup is showing; fetching and showing the pending requests.
    std::function<bool()> appRequestsPopupOpen;
    std::function<void(const AppRequestsOptions&)> getAppRequests;
};

// Calls a hook when it is set.
template <typename Signature, typename... Args>
void callHook(const std::function<Signature>& hook, Args&&... args) {
    if (hook) hook(std::forward<Args>(args)...);
}

}  // namespace game
