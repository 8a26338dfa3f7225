// The game's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct LaunchOptions {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool automation = false;
    bool showcase = false;
    bool catalogue = false;
    bool drawEveryFrame = false;  // draw even frames that look like the one before
    std::string dataDir;          // documents storage; empty: the XDG data folder
    std::string resourceDir;      // empty: the build's resources folder
    std::string device;           // "", "android" or "ios", with optional ",key=value" overrides
    std::string screenshot;       // headless: save a PNG here ...
    double screenshotAfterMs = 4000;  // ... after this much virtual time, then exit
    std::string server;               // game server base address override
    std::string site;                 // web site base address override
    std::string analytics;            // where the started services' events are posted as well
    std::string push;                 // a push (JSON) to deliver once the game has started
    std::string facebookAppId;        // the social service's application id override
    std::string facebookDialog;       // its dialogs' base address override
    std::string facebookGraph;        // its graph's base address override
    std::optional<int> pack;          // open the question screen of this pack at once
    std::string launchNotification;   // pretend the app was launched from a reminder with this text
    std::optional<uint64_t> seed;     // the random source's seed; absent: the current time
    std::vector<std::string> args;    // everything as given, kept as the launch arguments
};

struct ParseResult {
    LaunchOptions options;
    std::string error;  // empty when the command line is good
};

ParseResult parseCommandLine(const std::vector<std::string>& args);

std::string usageText();

// $XDG_DATA_HOME/glimmerlo, or ~/.local/share/glimmerlo.
std::string defaultDataDir();

}  // namespace game
