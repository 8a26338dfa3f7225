/*
 * Keeps a saved count of checks and three answer flags, and turns every n-th check into a
 * question. checkForRatingPopup counts through countRatingCheck, saves, and may show the first
 * alert. Its answer leads either to a feedback mail or, after a short timer, to the second alert,
 * which offers the rating page. Each flag is saved as soon as it is set, so the questions stay off
 * in later runs too.
 */
#include "rewards/rating.hpp"

#include <limits>
#include <utility>
#include <vector>

#include "engine/alert.hpp"
#include "engine/engine.hpp"
#include "setup/globals.hpp"
#include "state/saver.hpp"
#include "state/settings.hpp"

namespace game {

RatingRecord RatingRecord::fromJson(const eng::Json& doc) {
    RatingRecord r;
    r.numberOfChecks = static_cast<int>(
        eng::getInt(doc, "numberOfChecks", 0, std::numeric_limits<int>::max()).value_or(0));
    r.optedOut = eng::getBool(doc, "optedOut").value_or(false);
    r.saidDontLike = eng::getBool(doc, "saidDontLike").value_or(false);
    r.alreadyRated = eng::getBool(doc, "alreadyRated").value_or(false);
    return r;
}

eng::Json RatingRecord::toJson() const {
    return {{"numberOfChecks", numberOfChecks},
            {"optedOut", optedOut},
            {"saidDontLike", saidDontLike},
            {"alreadyRated", alreadyRated}};
}

std::optional<bool> countRatingCheck(RatingRecord& record, int freqMod) {
    if (record.finished()) return std::nullopt;
    // The count stops at the largest int, because a signed overflow would be undefined.
    if (record.numberOfChecks < std::numeric_limits<int>::max()) ++record.numberOfChecks;
    // Also keeps the remainder below from dividing by zero: a setting of 0 becomes 12, so checks
    // 12, 24 and 36 ask.
    if (freqMod < 1) freqMod = kDefaultRatingFreqMod;
    return record.numberOfChecks % freqMod == 0;
}

Rating::Rating(eng::Engine& engine, eng::Alert& alert, Saver& saver, Settings& settings,
               std::function<std::string()> rateAddress)
    : engine_(engine),
      alert_(alert),
      saver_(saver),
      settings_(settings),
      rateAddress_(std::move(rateAddress)),
      scope_(engine) {
    if (auto doc = saver_.load(kDocument)) record_ = RatingRecord::fromJson(*doc);
    save();
}

void Rating::save() {
    saver_.save(record_.toJson(), kDocument);
}

std::optional<bool> Rating::checkForRatingPopup() {
    int freq = settings_.getInt("ask_for_rating_freq_mod", kDefaultRatingFreqMod);
    auto ask = countRatingCheck(record_, freq);
    if (!ask) return std::nullopt;
    // Saved before the alert opens, so the check still counts if the game ends with the question
    // on screen.
    save();
    if (*ask)
        alert_.show("Are you enjoying " + kAppName + "?", "", {"Yes!", "No, tell us why"},
                    [this](int button) { onEnjoyAnswer(button); });
    return ask;
}

void Rating::onEnjoyAnswer(int button) {
    if (button == 1) {
        scope_.timer(kSecondAlertDelayMs, [this](int) { askToRate(); });
    } else if (button == 2) {
        engine_.services().mail(kSupportEmail, kAppName + " Feedback", "<Enter Suggestions>");
        record_.saidDontLike = true;
        save();
        engine_.services().logEvent("Rating - email bc dislike");
    }
}

void Rating::askToRate() {
    std::vector<std::string> buttons = {"Rate Now", "Later"};
    // The opt-out goes last, so it is button 3 and the numbers of the other two stay fixed.
    if (settings_.getBool("allow_rating_optout", false)) buttons.push_back("Don't ask again");
    alert_.show("Rate " + kAppName + " now.", "Thanks for your support!", buttons,
                [this](int button) {
                    auto& services = engine_.services();
                    if (button == 1) {
                        // Set on the press itself, before the browser opens; whether a rating
                        // follows is not known here.
                        record_.alreadyRated = true;
                        save();
                        rateApp();
                        services.logEvent("Rating - rated");
                    } else if (button == 2) {
                        // No flag is set, so counting goes on: asked at check 12, the player is
                        // asked again at 24.
                        services.logEvent("Rating - rate later");
                    } else if (button == 3) {
                        record_.optedOut = true;
                        save();
                        services.logEvent("Rating - opted out");
                    }
                });
}

void Rating::rateApp() {
    engine_.services().openURL(rateAddress_());
}

}  // namespace game
