/*
 * Signs the player in to the phone's game network and keeps a record that a sign-in once worked.
 * The constructor reads that record, and initGC uses it to decide whether Android signs in at
 * start. On iOS the service's callback reports the result; on Android signIn asks and
 * checkConnected reads the connection, at once and then on a timer.
 */
#include "social/gamenetwork_utils.hpp"

#include "state/saver.hpp"

namespace game {

namespace {

constexpr const char* kPollTimer = "sign-in poll";

}  // namespace

GamenetworkUtils::GamenetworkUtils(eng::Engine& engine, Saver& saver, eng::GameNetwork& network,
                                   GameNetworkPlatform platform, bool dontLoginOnFirstRun)
    : saver_(saver),
      network_(network),
      platform_(platform),
      dontLoginOnFirstRun_(dontLoginOnFirstRun),
      scope_(engine) {
    std::optional<eng::Json> doc = saver_.load(kDocument);
    // The record's presence alone marks a later run, so it is written now even though it only
    // holds false.
    firstRun_ = !doc;
    if (doc) loggedInBefore_ = eng::getBool(*doc, "loggedInBefore").value_or(false);
    if (firstRun_) save();
}

eng::Json GamenetworkUtils::stateJson() const {
    return {{"loggedIntoGN", loggedIntoGN_}, {"loggedInBefore", loggedInBefore_}};
}

void GamenetworkUtils::save() {
    saver_.save({{"loggedInBefore", loggedInBefore_}}, kDocument);
}

// Nothing sets the flag back to false, so a later failed sign-in does not stop the attempts at
// start.
void GamenetworkUtils::markSuccess() {
    loggedInBefore_ = true;
    save();
}

void GamenetworkUtils::initGC() {
    switch (platform_) {
        case GameNetworkPlatform::kNone:
            return;
        case GameNetworkPlatform::kIos:
            network_.init(eng::GameNetworkService::kGameCenter, [this](bool authenticated) {
                loggedIntoGN_ = authenticated;
                if (authenticated) markSuccess();
            });
            return;
        case GameNetworkPlatform::kAndroid:
            network_.init(eng::GameNetworkService::kGooglePlay, nullptr);
            if ((firstRun_ && !dontLoginOnFirstRun_) || loggedInBefore_) signIn();
            return;
    }
}

bool GamenetworkUtils::checkConnected() {
    loggedIntoGN_ = network_.isConnected();
    if (loggedIntoGN_) markSuccess();
    return loggedIntoGN_;
}

void GamenetworkUtils::signIn() {
    // The timer looks 10, 20 and 30 seconds after the first check fails and stops early once
    // connected; a further signIn replaces it under the same name.
    network_.login(true, [this] {
        if (checkConnected()) return;
        // The player may still be on the service's screens: look again a few times.
        scope_.replace(kPollTimer, scope_.timer(
                                       kPollMs,
                                       [this](int) {
                                           if (checkConnected())
                                               scope_.replace(kPollTimer, eng::TimerHandle{});
                                       },
                                       kPolls));
    });
}

}  // namespace game
