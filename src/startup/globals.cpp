/*
 * Formats the app version for display and gives the sound store and music list their start-up
 * contents.
 */
#include "startup/globals.hpp"

#include <cstdio>

#include "toolkit/sounds.hpp"

namespace game {

std::string appBuildName() {
    char text[16];
    // A whole-number version becomes two decimals: 123 gives "1.23" and 120 gives "1.20".
    std::snprintf(text, sizeof text, "%.2f", APP_VERSION / 100.0);
    return text;
}

}  // namespace game

namespace game {

// Registers each name with its file; the names are the keys and need not match the file names, as
// "success" loads dingding.mp3.
void makeAppSpecificSounds(Sounds& sounds) {
    static const struct {
        const char* name;
        const char* file;
    } table[] = {
        {"click2", "sounds/click2.mp3"},
        {"snd_button", "sounds/snd_button.mp3"},
        {"snd_release", "sounds/snd_release.mp3"},
        {"success", "sounds/dingding.mp3"},
        {"cheers", "sounds/cheers_shortened.mp3"},
        {"hint_reminder", "sounds/InterfaceAlertSound.mp3"},
        {"popup", "sounds/MessagePromptDing.mp3"},
        {"uncover", "sounds/success_playful_23.mp3"},
        {"remove", "sounds/Popup.mp3"},
        {"reveal", "sounds/LiftBell.mp3"},
        {"scratch", "sounds/scratch_short.mp3"},
        {"scratch_meter_out", "sounds/clang.mp3"},
    };
    for (const auto& entry : table) sounds.load(entry.name, entry.file);
}

// An empty list, so no background track is offered.
std::vector<std::string> makeBgMusic() {
    return {};
}

}  // namespace game
