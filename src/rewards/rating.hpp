// Now and then asks whether the player enjoys the game; an answer ends the questions for good.
#pragma once

#include <optional>
#include <string>

#include "engine/json.hpp"

namespace game {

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

// Counts one check. Nothing when the player is no longer asked; otherwise whether this check
// asks the question (every freqMod-th one; a frequency below 1 counts as the default 12).
std::optional<bool> countRatingCheck(RatingRecord& record, int freqMod);

constexpr int kDefaultRatingFreqMod = 12;

}  // namespace game
