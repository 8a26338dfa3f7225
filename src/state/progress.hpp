// The player's progress: the coin balance, the score of every solved puzzle, the one-time rewards,
// the daily gift's clock ("scores.txt") and the unfinished puzzle of each pack
// ("questions_in_play.txt"). Every screen that shows or changes coins or scores goes through here;
// both documents are saved after every change.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/json.hpp"

namespace eng {
class DisplayObject;
}

namespace game {

class App;
class Popup;
struct Level;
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

// Who the player is on Facebook, as far as the score report needs it.
struct FacebookIdentity {
    bool loggedIn = false;
    std::string appId;
    std::string userId;
};

class Progress {
  public:
    static constexpr int64_t kDailyGiftSeconds = 86400;
    static constexpr int kPuzzlesPerEarlierPack = 50;

    // Reads both documents; a missing or untrusted one starts afresh and is saved at once.
    explicit Progress(App& app);

    // The documents as they are in memory.
    eng::Json scoresSavedData;
    eng::Json questionsInPlaySavedData;

    // Set by the Facebook session; until then nobody is logged in.
    std::function<FacebookIdentity()> facebookIdentity;

    // Coins. The balance never goes below zero.
    int64_t getCoins() const;
    void setCoins(int64_t n);
    // The toast shows when showToast is set; a text given as the flag by some callers only counts
    // as true.
    void addPurchasedCoins(int64_t amount, bool showToast);

    // One-time rewards.
    bool alreadyEarnedCoinsForFbLike() const;
    void markAsEarnedCoinsForFbLike();
    bool alreadyEarnedCoinsForFbLogin() const;
    void markAsEarnedCoinsForFbLogin();
    // After a successful Facebook log-in: pays the log-in reward with the coins toast unless it
    // was paid before; true when it paid.
    bool earnCoinsForFbLogin(int64_t coins);
    bool alreadyEarnedFreeCoinGiveAway() const;
    void markAsEarnedFreeCoinGiveAway();
    bool alreadyEarnedCoinsForRating() const;
    void markAsEarnedCoinForRating();

    // Daily gift: zero or less means it can be taken now.
    int64_t secondsUntilNextDailyCoins() const;
    void markTimeEarnedDailyCoins();

    // Scores. reportScore returns the question popup when it asks before reporting.
    std::shared_ptr<Popup> reportScore(Level& pack, const Thing& thing, double percentage,
                                       int coins);
    struct Score {
        int percentage = 0;
        int coins = 0;
    };
    std::optional<Score> getScore(const std::string& packName, const std::string& thingName) const;
    void populateLevelScoreVariables(Level& pack);
    void populateAllLevelScoreVariables();
    bool hasMadeNoProgressInGame() const;
    // Nothing when the pack is finished.
    std::shared_ptr<Thing> chooseNextThing(Level& pack);

    // The unfinished puzzle of a pack.
    std::optional<QuestionInPlay> getQuestionInPlay(const Level& pack) const;
    // The tiles and cover marks are read from the display objects: a tile's index, letter, state
    // and whereUsed come from the tile list, each cover mark's x, y, rotation and alpha from the
    // cover group's children (none without a cover).
    void saveQuestionInPlay(const Level& pack, const Thing& thing,
                            const std::vector<SavedTile>& tiles, const eng::DisplayObject* cover,
                            const std::string& currentUserAnswer, bool userUsedRemoveHint,
                            int numTotalSplotchesIncludingLayers, int numScratchLayers);
    void clearQuestionInPlay(const Level& pack);

  private:
    App& app_;

    bool flag(const char* name) const;
    void setFlag(const char* name);
    void saveScores();
    void saveQuestionsInPlay();
    void loadScores();
    void loadQuestionsInPlay();
    void sendScoreReport(const Thing& thing, int coins, const FacebookIdentity& who);
    void showReportAnswer(const std::string& body);
};

}  // namespace game
