/*
 * Supplies the values in which this game differs from the shared modules: its build name, settings
 * defaults, sound list, music list and back key answer. The functions keep no state.
 */
#include "setup/globals.hpp"

#include <cstdio>

namespace game {

std::string appBuildName() {
    char text[16];
    // Dividing by 100.0 rather than 100 keeps the fraction: 126 gives "1.26", where whole numbers
    // would give 1.
    std::snprintf(text, sizeof text, "%.2f", kAppVersion / 100.0);
    return text;
}

// Assigns key by key, so an existing value is replaced and keys not listed keep theirs. It must
// therefore run after the generic defaults are in the table.
void addAppSpecificSettings(eng::Json& t) {
    t["threshold_for_asking_for_rating"] = 23;
    // With this off, the second rating alert has only its first two buttons.
    t["allow_rating_optout"] = false;
    t["allow_coin_earning_via_fb"] = false;
    t["coins_earned_for_fb_like"] = 100;
    t["coins_earned_for_fb_login"] = 150;
    t["coins_earned_for_rating"] = 0;
    t["showMoreApps"] = true;
    t["askBeforeOpenGraph"] = false;
    t["toastAboutOpenGraph"] = false;
    t["min_coins_for_open_graph"] = 1;
    t["enableLocalNotifications"] = true;
    t["cost_for_reveal_letter"] = 50;
    t["cost_for_remove_letters"] = 75;
    t["cost_for_uncover_picture"] = 50;
    t["cost_for_unlocking_level_2"] = 100;
    t["cost_for_unlocking_level_increment"] = 50;
    t["coins_to_give_away_free"] = 0;
    t["coins_from_friends"] = 50;
    t["coins_earned_for_daily_gift"] = 100;
    t["coins_earned_for_offer"] = 100;
    t["freq_mod_for_offer_interstitial"] = 0;
    // While this stays false, SponsorpayUtils::start does nothing.
    t["enable_sponsorpay"] = false;
    t["offers"] = eng::Json::array();
    t["iap_coin_pack_1_coins"] = 10000;
    t["iap_coin_pack_2_coins"] = 4500;
    t["iap_coin_pack_3_coins"] = 2000;
    t["iap_coin_pack_4_coins"] = 750;
    t["iap_coin_pack_5_coins"] = 350;
    t["coins_earned_for_vungle_video"] = 0;
}

// The name need not match the file: "popup" is MessagePromptDing.mp3, while Popup.mp3 belongs to
// "remove".
std::vector<SoundFile> appSpecificSounds() {
    return {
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
        {"wrong", "sounds/wrong.mp3"},
    };
}

std::vector<std::string> makeBgMusic() {
    return {};
}

bool onBackButtonPressed(const std::string&, const std::string&) {
    return false;
}

}  // namespace game
