// App constants shared by the modules.
#pragma once

#include <string>
#include <vector>

#include "build_keys.hpp"
#include "engine/json.hpp"

namespace game {

constexpr int kAppVersion = 126;
inline const std::string kAppName = "Glimmerlo";
inline const std::string kAppId = "vek";
inline const std::string kPackageName = "com.glimmerlo.game";
inline const std::string kSupportEmail = "support@glimmerlo.example";
// Whether an Android player's first run goes without the game network's sign-in question.
constexpr bool kDontLoginToGpgsOnFirstRun = false;

// The outside services' identities, build settings (a publisher's keys file, or sandbox values).
inline const std::string kFbApiKey = build_keys::FACEBOOK_APP_ID;
inline const std::string kGamethriveAppKey = build_keys::GAMETHRIVE_APP_KEY;
inline const std::string kGoogleProjectNumber = build_keys::GOOGLE_PROJECT_NUMBER;
inline const std::string kAppleAppId = build_keys::APPLE_APP_ID;

// "1.26": the build name that analytics gets.
std::string appBuildName();

// A sound effect of this game: its name in the set and its file among the resources.
struct SoundFile {
    std::string name;
    std::string file;
};
// This game's sound effects, which the sounds module loads as it starts.
std::vector<SoundFile> appSpecificSounds();
// The background tunes: none in this game.
std::vector<std::string> makeBgMusic();
// This game's own settings defaults, written over the generic ones of the settings table.
void addAppSpecificSettings(eng::Json& t);
// The app's own say on the back key, given the current and the overlay scene; true when it
// handled the key. This game leaves the key to the shared module.
bool onBackButtonPressed(const std::string& currentScene, const std::string& overlayScene);

}  // namespace game
