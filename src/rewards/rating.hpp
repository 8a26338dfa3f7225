// Now and then asks whether the player enjoys the game; an answer ends the questions for good.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/json.hpp"
#include "engine/scope.hpp"

namespace eng {
class Alert;
class Engine;
}  // namespace eng

namespace game {

class Saver;
class Settings;

// "rating.txt".
struct RatingRecord {
    int numberOfChecks = 0;
    bool optedOut = false;
    bool saidDontLike = false;
    bool alreadyRated = false;

    // Fields that are missing or of the wrong kind take their defaults.
    static RatingRecord fromJson(const eng::Json& doc);
    eng::Json toJson() const;
    // The player answered: never asked again.
    bool finished() const { return optedOut || saidDontLike || alreadyRated; }
};

constexpr int kDefaultRatingFreqMod = 12;

// Counts one check. Nothing when the player is no longer asked; otherwise whether this check
// asks the question (every freqMod-th one; a frequency below 1 counts as the default 12).
std::optional<bool> countRatingCheck(RatingRecord& record, int freqMod);

class Rating {
  public:
    static constexpr const char* kDocument = "rating.txt";
    static constexpr double kSecondAlertDelayMs = 33;

    // Loads "rating.txt" (a missing or untrusted one starts afresh) and saves it filled in.
    // `rateAddress` gives the game's rating page.
    Rating(eng::Engine& engine, eng::Alert& alert, Saver& saver, Settings& settings,
           std::function<std::string()> rateAddress);

    // Counts a check and on every n-th one asks. True when the question was shown, false when
    // only counted, nothing when the player is no longer asked.
    std::optional<bool> checkForRatingPopup();

    // Opens the game's rating page in the browser.
    void rateApp();

    const RatingRecord& record() const { return record_; }

  private:
    eng::Engine& engine_;
    eng::Alert& alert_;
    Saver& saver_;
    Settings& settings_;
    std::function<std::string()> rateAddress_;
    RatingRecord record_;
    eng::Scope scope_;  // the second question's delay ends with the module

    void onEnjoyAnswer(int button);
    void askToRate();
    void save();
};

}  // namespace game
