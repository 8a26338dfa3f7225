// The player's progress: the coin balance, the score of every solved puzzle, the one-time rewards,
// the daily gift's clock ("scores.txt") and the unfinished puzzle of each pack
// ("questions_in_play.txt"). Every screen that shows or changes coins or scores goes through here;
// both documents are saved after every change. A reward is credited in the same save that records
// what earned it, so a crash or a screen left early never loses it or pays it twice.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/clock.hpp"
#include "engine/json.hpp"
#include "state/score_report.hpp"

namespace game {

class Ltv;
class Popup;
class RandomSource;
class Saver;
class StateReport;
struct Gamedata;
struct Pack;
struct Thing;

// One tile of an unfinished puzzle, as saved.
struct SavedTile {
    int index = 0;  // 1..12
    std::string letter;
    int state = 0;
    int whereUsed = -1;
};

// One cover mark still present, as saved (screen position, whole degrees, opacity).
struct SavedSplotch {
    double x = 0, y = 0, rotation = 0, alpha = 1;
};

// The unfinished puzzle of a pack. Only the shape of the record is checked here; whether the tiles
// fit the puzzle's answer is for the screen that restores it.
struct QuestionInPlay {
    std::string thingName;
    std::string currentUserAnswer;
    bool userUsedRemoveHint = false;
    int numTotalSplotchesIncludingLayers = 0;
    int numScratchLayers = 1;
    std::vector<SavedTile> tiles;
    // Marks with bad values are left out.
    std::vector<SavedSplotch> splotches;
};

// The rewards paid once ever, each remembered by a flag in scores.txt.
enum class OneTimeReward { kFbLike, kFbLogin, kGiveAway, kRating };

// How the player hears of coins: a credit refused at the limit, and coins received. The App shows
// them as toasts.
struct CoinNotices {
    std::function<void()> limitReached;
    std::function<void(int64_t coins)> received;
};

class Progress {
  public:
    static constexpr int64_t kDailyGiftSeconds = 86400;
    static constexpr int kPuzzlesPerEarlierPack = 50;
    // The most coins a player can hold: seven digits.
    static constexpr int64_t kCoinLimit = 9999999;

    // Reads both documents; a missing or untrusted one starts afresh and is saved at once.
    Progress(Saver& saver, const eng::Clock& clock, Gamedata& gamedata, Ltv& ltv,
             ScoreReport& scoreReport, RandomSource& random, StateReport& report,
             CoinNotices notices);

    // The documents as they are in memory.
    eng::Json scoresSavedData;
    eng::Json questionsInPlaySavedData;

    // Set by the Facebook session; until then nobody is logged in.
    std::function<FacebookIdentity()> facebookIdentity;

    // Coins. The balance stays between zero and the limit.
    int64_t getCoins() const;
    void setCoins(int64_t n);
    // Takes the cost from the balance and saves; false, taking nothing, when it is short.
    bool spendCoins(int64_t cost);
    // Credits the coins and saves; with showToast the player is told at once. A credit that would
    // pass the limit is refused whole with the "Coin limit reached" toast, and false.
    bool creditCoins(int64_t amount, bool showToast);
    // "You received N coins", for a credit shown a moment after it was made.
    void showCoinsReceived(int64_t amount);

    // One-time rewards. claimOneTimeReward sets the flag and credits the coins in one save; false
    // when it was taken before or the coins would pass the limit (then the flag stays unset).
    bool alreadyEarned(OneTimeReward reward) const;
    bool claimOneTimeReward(OneTimeReward reward, int64_t coins, bool showToast);

    // Daily gift: zero or less means it can be taken now. claimDailyGift notes the time and
    // credits the coins with their toast in one save; false when it is not due or would pass the
    // limit (then it stays due).
    int64_t secondsUntilNextDailyCoins() const;
    bool claimDailyGift(int64_t coins);

    // Scores. recordSolve saves the score and credits its coins together; nothing is recorded
    // when the coins would pass the limit. The question popup is there when the Facebook report
    // asks first.
    struct Solve {
        bool recorded = false;
        std::shared_ptr<Popup> question;
    };
    Solve recordSolve(Pack& pack, const Thing& thing, double percentage, int coins);
    struct Score {
        int percentage = 0;
        int coins = 0;
    };
    std::optional<Score> getScore(const std::string& packName, const std::string& thingName) const;
    void populatePackScoreVariables(Pack& pack);
    void populateAllPackScoreVariables();
    bool hasMadeNoProgressInGame() const;
    // Nothing when the pack is finished.
    std::shared_ptr<Thing> chooseNextThing(Pack& pack);

    // The unfinished puzzle of a pack.
    std::optional<QuestionInPlay> getQuestionInPlay(const Pack& pack) const;
    // The cover marks in the cover's order (none without a cover).
    void saveQuestionInPlay(const Pack& pack, const Thing& thing,
                            const std::vector<SavedTile>& tiles,
                            const std::vector<SavedSplotch>& splotches,
                            const std::string& currentUserAnswer, bool userUsedRemoveHint,
                            int numTotalSplotchesIncludingLayers, int numScratchLayers);
    void clearQuestionInPlay(const Pack& pack);

  private:
    Saver& saver_;
    const eng::Clock& clock_;
    Gamedata& gamedata_;
    Ltv& ltv_;
    ScoreReport& scoreReport_;
    RandomSource& random_;
    CoinNotices notices_;

    // Whether the balance has room for the amount; when not, the player is told.
    bool roomFor(int64_t amount) const;
    // Sets what earned the coins (when given) and the coins in one save; then value tracking
    // counts them and the toast tells of them when asked. False when there is no room.
    bool pay(int64_t coins, bool showToast, const std::function<void(eng::Json&)>& earnedBy = {});
    void saveScores();
    void saveQuestionsInPlay();
    void loadScores();
    void loadQuestionsInPlay();
};

}  // namespace game
