/*
 * Records start-ups and sign-ins with their listeners, and calls the latest listener when the test
 * decides the outcome.
 */
#include "engine/recording_game_network.hpp"

#include <utility>

namespace eng {

void RecordingGameNetwork::init(GameNetworkService service, InitListener listener) {
    inits_.push_back({service, std::move(listener)});
}

void RecordingGameNetwork::login(bool userInitiated, LoginListener listener) {
    logins_.push_back({userInitiated, std::move(listener)});
}

bool RecordingGameNetwork::isConnected() const {
    return connected_;
}

void RecordingGameNetwork::finishLogin(bool connected) {
    // Set before the listener runs: it gets no argument and can learn the outcome only from
    // isConnected().
    connected_ = connected;
    if (!logins_.empty() && logins_.back().listener) logins_.back().listener();
}

void RecordingGameNetwork::reportAuthenticated(bool authenticated) {
    connected_ = authenticated;
    if (!inits_.empty() && inits_.back().listener) inits_.back().listener(authenticated);
}

}  // namespace eng
