// A game network for tests: it records what the game asked and answers only when the test says.
#pragma once

#include <vector>

#include "engine/game_network.hpp"

namespace eng {

class RecordingGameNetwork : public GameNetwork {
  public:
    struct Init {
        GameNetworkService service;
        InitListener listener;
    };
    struct Login {
        bool userInitiated;
        LoginListener listener;
    };

    void init(GameNetworkService service, InitListener listener) override;
    void login(bool userInitiated, LoginListener listener) override;
    bool isConnected() const override;

    const std::vector<Init>& inits() const { return inits_; }
    const std::vector<Login>& logins() const { return logins_; }

    // What the player's answer makes of the service from now on.
    void setConnected(bool connected) { connected_ = connected; }
    // Ends the latest sign-in attempt with that outcome.
    void finishLogin(bool connected);
    // Game Center's start-up report, to the latest start-up listener.
    void reportAuthenticated(bool authenticated);

  private:
    std::vector<Init> inits_;
    std::vector<Login> logins_;
    bool connected_ = false;
};

}  // namespace eng
