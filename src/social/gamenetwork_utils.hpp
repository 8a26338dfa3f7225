// Sign-in to the phone's game network at start-up. Whether a sign-in ever worked is kept across
// runs: an Android player who once signed in is signed in at every start without being asked,
// one who never did is asked only on the game's first run.
#pragma once

#include "engine/game_network.hpp"
#include "engine/json.hpp"
#include "engine/scope.hpp"

namespace eng {
class Engine;
}

namespace game {

class Saver;

// Which game network the device has: none on a desktop.
enum class GameNetworkPlatform { kNone, kIos, kAndroid };

class GamenetworkUtils {
  public:
    static constexpr const char* kDocument = "gn.txt";
    // A declined or unfinished sign-in is looked at again this often, this many times.
    static constexpr double kPollMs = 10000;
    static constexpr int kPolls = 3;

    // Loads "gn.txt"; without one this is the first run, and an empty record is saved at once.
    // dontLoginOnFirstRun: an Android first run does not ask either.
    GamenetworkUtils(eng::Engine& engine, Saver& saver, eng::GameNetwork& network,
                     GameNetworkPlatform platform, bool dontLoginOnFirstRun);

    // Starts the platform's game network and, on Android, signs in when the rule allows. Called
    // at start and again when the platform reports the application's start.
    void initGC();

    bool loggedIntoGN() const { return loggedIntoGN_; }
    bool loggedInBefore() const { return loggedInBefore_; }
    bool firstRun() const { return firstRun_; }
    // What automation's state shows.
    eng::Json stateJson() const;

  private:
    Saver& saver_;
    eng::GameNetwork& network_;
    GameNetworkPlatform platform_;
    bool dontLoginOnFirstRun_;
    bool loggedInBefore_ = false;
    bool loggedIntoGN_ = false;
    bool firstRun_ = false;
    eng::Scope scope_;  // the sign-in polls

    void signIn();
    // Takes the service's answer; true when signed in.
    bool checkConnected();
    void markSuccess();
    void save();
};

}  // namespace game
