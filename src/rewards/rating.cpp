#include "rewards/rating.hpp"

#include <limits>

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
    if (record.numberOfChecks < std::numeric_limits<int>::max()) ++record.numberOfChecks;
    if (freqMod < 1) freqMod = kDefaultRatingFreqMod;
    return record.numberOfChecks % freqMod == 0;
}

}  // namespace game
