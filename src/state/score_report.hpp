// The score report: a solve worth enough coins, by a player logged in to Facebook, is posted to the
// game server as a story, at once or after the player agrees, with toasts about how it went when
// the settings ask for them.
#pragma once

#include <memory>
#include <string>

namespace eng {
struct HttpResponse;
}

namespace game {

class Popup;
class Popups;
class ServerRequests;
class Settings;
class Toast;
struct Thing;

// Who the player is on Facebook, as far as the score report needs it.
struct FacebookIdentity {
    bool loggedIn = false;
    std::string appId;
    std::string userId;
};

class ScoreReport {
  public:
    ScoreReport(ServerRequests& server, const Settings& settings, Toast& toast, Popups& popups);

    // Reports the solve when the settings want it; the question popup when they ask first.
    std::shared_ptr<Popup> report(const Thing& thing, int coins, const FacebookIdentity& who);

  private:
    ServerRequests& server_;
    const Settings& settings_;
    Toast& toast_;
    Popups& popups_;

    void send(const Thing& thing, int coins, const FacebookIdentity& who);
    void showAnswer(const std::string& body);
};

}  // namespace game
