// The phone's game network (Game Center, Google Play game services): start-up, a sign-in the
// player asked for, and whether the player is signed in. This desktop has none of its own, so the
// sandbox signs in as a sandbox player after a short delay, as the service would after its own
// screens.
#pragma once

#include <functional>
#include <vector>

#include "engine/timer.hpp"

namespace eng {

enum class GameNetworkService { kGameCenter, kGooglePlay };

class GameNetwork {
  public:
    // Told whether the local player is authenticated (Game Center reports it at start-up).
    using InitListener = std::function<void(bool authenticated)>;
    // Told that a sign-in attempt has ended; isConnected() then says how.
    using LoginListener = std::function<void()>;

    virtual ~GameNetwork() = default;
    // An empty listener: nothing is reported.
    virtual void init(GameNetworkService service, InitListener listener) = 0;
    virtual void login(bool userInitiated, LoginListener listener) = 0;
    virtual bool isConnected() const = 0;
};

class SandboxGameNetwork : public GameNetwork {
  public:
    static constexpr double kSignInDelayMs = 1500;

    explicit SandboxGameNetwork(Timers& timers) : timers_(timers) {}
    ~SandboxGameNetwork() override;
    SandboxGameNetwork(const SandboxGameNetwork&) = delete;
    SandboxGameNetwork& operator=(const SandboxGameNetwork&) = delete;

    void init(GameNetworkService service, InitListener listener) override;
    void login(bool userInitiated, LoginListener listener) override;
    bool isConnected() const override { return connected_; }

  private:
    Timers& timers_;
    bool connected_ = false;
    std::vector<TimerHandle> pending_;  // cancelled with the sandbox

    void afterDelay(std::function<void()> fn);
};

}  // namespace eng
