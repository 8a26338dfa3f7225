/*
 * Starts the push service once, turns certain incoming pushes into alerts and sends tags about the
 * player. An empty app key keeps the service from being started, and tagPlayerMultiple() checks
 * the same key, so no tags go to a service that was never started.
 */
#include "rewards/gamethrive_utils.hpp"

#include "engine/alert.hpp"
#include "setup/globals.hpp"
#include "state/bsi.hpp"
#include "state/ltv.hpp"
#include "toolkit/log.hpp"

namespace game {

namespace {

// As the push's sender means it: any value but null and false counts (the service often sends
// "1" or "true" as text).
bool isSet(const eng::Json& data, const char* key) {
    const eng::Json* value = eng::getField(data, key);
    return value && !value->is_null() && *value != false;
}

}  // namespace

GamethriveUtils::GamethriveUtils(eng::PushService& push, eng::Alert& alert, Log& log,
                                 const Bsi& bsi, const Ltv& ltv, PushKeys keys)
    : push_(push), alert_(alert), bsi_(bsi), ltv_(ltv), keys_(std::move(keys)) {
    if (keys_.appKey.empty()) {
        log.show("ERROR: GAMETHRIVE_APP_KEY is nil");
        return;
    }
    // The callback keeps this, so the object has to stay alive and in place for as long as the
    // push service can deliver messages.
    push_.start(keys_.appKey, keys_.googleProjectNumber,
                [this](const eng::PushMessage& message) { onPush(message); });
}

void GamethriveUtils::onPush(const eng::PushMessage& push) {
    // The discount wins when both fields are set; with neither, title stays null and no alert is
    // shown.
    const char* title = isSet(push.additionalData, "discount")       ? "Discount!"
                        : isSet(push.additionalData, "bonusCredits") ? "Bonus Credits!"
                                                                     : nullptr;
    if (title) alert_.show(title, push.message, {"OK"}, nullptr);
}

void GamethriveUtils::tagPlayerMultiple(const eng::Json& tags) {
    if (keys_.appKey.empty()) return;
    push_.sendTags(tags);
}

void GamethriveUtils::doCommonTags() {
    // Sent through tagPlayerMultiple(), so the check for an app key covers these tags too.
    tagPlayerMultiple({{"av", kAppVersion},
                       {"avwi", bsi_.getVersionWhenInstalled()},
                       {"ftu", bsi_.getFirstTimeUse()},
                       {"adsv", ltv_.counter("numAdsViewed")},
                       {"adsc", ltv_.counter("numAdsClicked")},
                       {"gp", ltv_.counter("gamesPlayed")},
                       {"ns", ltv_.counter("numSessions")}});
}

}  // namespace game
