/*
 * Holds the player's coins, puzzle scores and half-played puzzles in two JSON documents, and saves
 * a document whenever it changes it. Loading repairs or replaces bad values, and readers check
 * ranges again, so damaged fields become defaults or absent results. Coin income goes through
 * roomFor(), which refuses an amount that would pass the limit, before anything is written. A
 * solve updates the scores document first, then the counts kept on the pack, then value tracking
 * and the score report. chooseNextThing() draws from the unfinished list that those counts come
 * with.
 */
#include "state/progress.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>
#include <utility>

#include "content/gamedata.hpp"
#include "content/pack.hpp"
#include "content/thing.hpp"
#include "engine/console.hpp"
#include "state/ltv.hpp"
#include "state/saver.hpp"
#include "toolkit/random_source.hpp"
#include "toolkit/state_report.hpp"

namespace game {

namespace {

constexpr const char* kScoresFile = "scores.txt";
constexpr const char* kQuestionsFile = "questions_in_play.txt";

// These keys share the top level of the scores document with the pack names, so no pack may be
// named like one of them.
constexpr const char* kCoins = "coins";
constexpr const char* kTimeDaily = "timeLastEarnedDailyCoins";
constexpr const char* kFlagFbLike = "earnedCoinsForFbLike";
constexpr const char* kFlagFbLogin = "earnedCoinsForFbLogin";
constexpr const char* kFlagGiveAway = "earnedFreeCoinGiveAway";
constexpr const char* kFlagRating = "earnedCoinsForRating";

constexpr int kTilesOnBoard = 12;
constexpr int kMaxSplotches = 324;
constexpr int kMaxWell = 8;
// Splotch positions are screen positions; anything far off the screen did not come from a cover.
constexpr double kMaxCoordinate = 2000;

// The first pack starts easy: picks above these difficulties are refused until that many of its
// puzzles are solved.
struct EasyStart {
    int solvedBelow;
    int maxDifficulty;
};
// Both rules hold below 5 solved, so the limit is difficulty 1; from 5 to 14 solved it is 3, and
// from 15 on there is none.
constexpr EasyStart kEasyStart[] = {{5, 1}, {15, 3}};

eng::Json newScores() {
    return eng::Json{{kCoins, 0},           {kFlagFbLike, false},
                     {kFlagFbLogin, false}, {kFlagGiveAway, false},
                     {kFlagRating, false},  {kTimeDaily, 0}};
}

// Rounded half up to 1 / steps; a whole result is written as a whole number, which keeps the
// document small (it is saved every few seconds of play). The test is done in integers, exact
// below 2^53, far beyond any screen position.
eng::Json roundedNumber(double value, int steps) {
    // With 10 steps, 12.34 becomes 123 and is written as 12.3, while 12.04 becomes 120 and is
    // written as the whole number 12.
    const double rounded = std::floor(value * steps + 0.5);
    // The size test must come first, because converting a double beyond the integer's range is
    // undefined.
    if (std::abs(rounded) < 0x1p53 && int64_t(rounded) % steps == 0)
        return int64_t(rounded) / steps;
    return rounded / steps;
}

// A mark of an earlier save is updated in one pass over its fields when it has exactly these
// four, in the object's (alphabetical) order; anything else is built afresh.
void setSplotch(eng::Json& mark, const SavedSplotch& s) {
    static const std::string kFields[] = {"alpha", "rotation", "x", "y"};
    // Listed in the order of kFields, since both branches below pair names and values by position.
    eng::Json values[] = {roundedNumber(s.alpha, 100), roundedNumber(s.rotation, 1),
                          roundedNumber(s.x, 10), roundedNumber(s.y, 10)};
    auto* fields = mark.is_object() ? &mark.get_ref<eng::Json::object_t&>() : nullptr;
    bool reusable =
        fields && fields->size() == std::size(kFields) &&
        std::equal(fields->begin(), fields->end(), std::begin(kFields),
                   [](const auto& field, const std::string& name) { return field.first == name; });
    if (!reusable) {
        mark = eng::Json::object();
        fields = &mark.get_ref<eng::Json::object_t&>();
        for (size_t i = 0; i < std::size(kFields); ++i) fields->emplace(kFields[i], values[i]);
        return;
    }
    auto value = std::begin(values);
    for (auto& field : *fields) field.second = std::move(*value++);
}

std::optional<SavedTile> parseTile(const eng::Json& t) {
    auto index = eng::getInt(t, "index", 1, kTilesOnBoard);
    auto letter = eng::getString(t, "letter");
    auto state = eng::getInt(t, "state", 0, 3);
    auto well = eng::getInt(t, "whereUsed", -1, kMaxWell);
    // whereUsed is -1 or 1 to 8. Zero falls inside the range given to getInt, so it is refused
    // separately.
    if (!index || !letter || !state || !well || *well == 0) return std::nullopt;
    if (letter->size() != 1 || (*letter)[0] < 'A' || (*letter)[0] > 'Z') return std::nullopt;
    return SavedTile{int(*index), *letter, int(*state), int(*well)};
}

std::optional<SavedSplotch> parseSplotch(const eng::Json& s) {
    auto x = eng::getDouble(s, "x", -kMaxCoordinate, kMaxCoordinate);
    auto y = eng::getDouble(s, "y", -kMaxCoordinate, kMaxCoordinate);
    auto rotation = eng::getDouble(s, "rotation", -3600, 3600);
    auto alpha = eng::getDouble(s, "alpha", 0, 1);
    if (!x || !y || !rotation || !alpha) return std::nullopt;
    return SavedSplotch{*x, *y, *rotation, *alpha};
}

// The tiles in index order, or nothing unless there are exactly twelve with the indices 1..12.
std::optional<std::vector<SavedTile>> parseTiles(const eng::Json* list) {
    if (!list || !list->is_array() || list->size() != kTilesOnBoard) return std::nullopt;
    std::vector<std::optional<SavedTile>> byIndex(kTilesOnBoard);
    for (const eng::Json& t : *list) {
        auto tile = parseTile(t);
        // Twelve entries, each with an index from 1 to 12 and none repeated, must fill every slot,
        // which is why the loop below can dereference them all.
        if (!tile || byIndex[tile->index - 1]) return std::nullopt;
        byIndex[tile->index - 1] = tile;
    }
    std::vector<SavedTile> tiles;
    for (auto& tile : byIndex) tiles.push_back(*tile);
    return tiles;
}

}  // namespace

// facebookIdentity starts as a function giving an empty identity, so recordSolve() can call it
// before a real one is assigned. The callback given to the state report holds this object and must
// not run after it is gone.
Progress::Progress(Saver& saver, const eng::Clock& clock, Gamedata& gamedata, Ltv& ltv,
                   ScoreReport& scoreReport, RandomSource& random, StateReport& report,
                   CoinNotices notices)
    : facebookIdentity([] { return FacebookIdentity{}; }),
      saver_(saver),
      clock_(clock),
      gamedata_(gamedata),
      ltv_(ltv),
      scoreReport_(scoreReport),
      random_(random),
      notices_(std::move(notices)) {
    loadScores();
    loadQuestionsInPlay();
    report.add([this](eng::Json& state) { state["coins"] = getCoins(); });
}

void Progress::loadScores() {
    auto loaded = saver_.load(kScoresFile);
    if (!loaded || !loaded->is_object()) {
        scoresSavedData = newScores();
        saveScores();
        return;
    }
    scoresSavedData = std::move(*loaded);
    bool repaired = false;
    // A time of 0 stands for a gift never taken, which makes one available at once.
    if (!eng::getInt(scoresSavedData, kTimeDaily, 0, INT64_MAX)) {
        scoresSavedData[kTimeDaily] = 0;
        repaired = true;
    }
    // A missing coins field is left alone, as getCoins() reads it as 0. Only a present but
    // unusable value is repaired.
    if (scoresSavedData.contains(kCoins) && !eng::getInt(scoresSavedData, kCoins, 0, kCoinLimit)) {
        auto number = eng::getDouble(scoresSavedData, kCoins, -1e300, 1e300);
        const bool above = number && *number > double(kCoinLimit);
        // A fraction is cut down, so 12.5 becomes 12; a negative or non-numeric value becomes 0.
        // The limit is tested first, so the conversion to a whole number stays in range.
        int64_t repairedCoins = above ? kCoinLimit : number && *number > 0 ? int64_t(*number) : 0;
        eng::consoleLine(std::string("progress: coins in scores.txt were ") +
                         (above ? "above the limit" : "not a whole number of coins") + "; now " +
                         std::to_string(repairedCoins));
        scoresSavedData[kCoins] = repairedCoins;
        repaired = true;
    }
    if (repaired) saveScores();
}

void Progress::loadQuestionsInPlay() {
    auto loaded = saver_.load(kQuestionsFile);
    if (loaded && loaded->is_object()) {
        questionsInPlaySavedData = std::move(*loaded);
        return;
    }
    questionsInPlaySavedData = eng::Json::object();
    saveQuestionsInPlay();
}

void Progress::saveScores() {
    saver_.save(scoresSavedData, kScoresFile);
}

void Progress::saveQuestionsInPlay() {
    saver_.save(questionsInPlaySavedData, kQuestionsFile);
}

// Coins.

int64_t Progress::getCoins() const {
    return eng::getInt(scoresSavedData, kCoins, 0, kCoinLimit).value_or(0);
}

void Progress::setCoins(int64_t n) {
    // Out-of-range totals are clamped silently here, unlike in pay(), which refuses them and
    // raises the limit notice.
    scoresSavedData[kCoins] = std::clamp<int64_t>(n, 0, kCoinLimit);
    saveScores();
}

bool Progress::spendCoins(int64_t cost) {
    // A negative cost is refused because subtracting it would add coins.
    if (cost < 0 || getCoins() < cost) return false;
    setCoins(getCoins() - cost);
    return true;
}

bool Progress::roomFor(int64_t amount) const {
    // Compares with the room left instead of adding, so a huge amount cannot overflow. At 10 coins
    // below the limit, 10 passes and 11 is refused.
    if (amount <= kCoinLimit - getCoins()) return true;
    notices_.limitReached();
    return false;
}

// Pays coins and lets earnedBy mark the reason in the same document, so one save stores both. A
// refused payment returns before the mark is set, leaving the reward claimable later. The toast
// and value tracking follow only after the save.
bool Progress::pay(int64_t coins, bool showToast, const std::function<void(eng::Json&)>& earnedBy) {
    if (coins < 0 || !roomFor(coins)) return false;
    if (earnedBy) earnedBy(scoresSavedData);
    scoresSavedData[kCoins] = getCoins() + coins;
    saveScores();
    if (showToast) showCoinsReceived(coins);
    ltv_.addToCustom(coins);
    return true;
}

void Progress::showCoinsReceived(int64_t amount) {
    notices_.received(amount);
}

bool Progress::creditCoins(int64_t amount, bool showToast) {
    return pay(amount, showToast);
}

// One-time rewards.

namespace {

const char* flagName(OneTimeReward reward) {
    switch (reward) {
        case OneTimeReward::kFbLike:
            return kFlagFbLike;
        case OneTimeReward::kFbLogin:
            return kFlagFbLogin;
        case OneTimeReward::kGiveAway:
            return kFlagGiveAway;
        case OneTimeReward::kRating:
            return kFlagRating;
    }
    // Reached only for a value outside the enumeration; the function still has to return a name.
    return kFlagRating;
}

}  // namespace

bool Progress::alreadyEarned(OneTimeReward reward) const {
    return eng::getBool(scoresSavedData, flagName(reward)).value_or(false);
}

bool Progress::claimOneTimeReward(OneTimeReward reward, int64_t coins, bool showToast) {
    if (alreadyEarned(reward)) return false;
    return pay(coins, showToast, [reward](eng::Json& scores) { scores[flagName(reward)] = true; });
}

// Daily gift.

int64_t Progress::secondsUntilNextDailyCoins() const {
    int64_t last = eng::getInt(scoresSavedData, kTimeDaily, 0, INT64_MAX).value_or(0);
    // Zero or less means the gift can be claimed. If the clock is set back after a claim, the
    // elapsed time turns negative and the wait grows beyond kDailyGiftSeconds.
    return kDailyGiftSeconds - (clock_.wallSeconds() - last);
}

bool Progress::claimDailyGift(int64_t coins) {
    if (secondsUntilNextDailyCoins() > 0) return false;
    const int64_t now = clock_.wallSeconds();
    return pay(coins, true, [now](eng::Json& scores) { scores[kTimeDaily] = now; });
}

// Scores.

std::optional<Progress::Score> Progress::getScore(const std::string& packName,
                                                  const std::string& thingName) const {
    const eng::Json* pack = eng::getField(scoresSavedData, packName);
    const eng::Json* entry = pack ? eng::getField(*pack, thingName) : nullptr;
    if (!entry) return std::nullopt;
    auto percentage = eng::getInt(*entry, "percentage", 0, 100);
    auto coins = eng::getInt(*entry, "coins", 0, 5);
    // An entry with either number missing or out of range counts as no score at all.
    if (!percentage || !coins) return std::nullopt;
    return Score{int(*percentage), int(*coins)};
}

// Rebuilds the pack's counts and unfinished list from the scores document, dropping entries that
// cannot belong to it. Changes made to the document here are not saved at once; they reach the
// disk with the next saveScores().
void Progress::populatePackScoreVariables(Pack& pack) {
    pack.numCompleted = 0;
    pack.totalScore = 0;
    // Indexing creates a null entry for a pack not seen before, which is why null is turned into a
    // record without a log line.
    eng::Json& record = scoresSavedData[pack.name];
    if (!record.is_object()) {
        if (!record.is_null())
            eng::consoleLine("progress: the scores of pack " + pack.name +
                             " were not a record; they start again");
        record = eng::Json::object();
    }
    std::set<std::string> solved;
    for (auto it = record.begin(); it != record.end();) {
        const char* drop = !pack.findThingByName(it.key()) ? "the pack has no such puzzle"
                           : !it.value().is_object()       ? "it is not a record"
                                                           : nullptr;
        if (drop) {
            eng::consoleLine("progress: the score of " + it.key() + " in pack " + pack.name +
                             " is dropped: " + drop);
            // erase() returns the next entry, so the increment at the end of the loop must be
            // skipped.
            it = record.erase(it);
            continue;
        }
        // A record without usable coins is kept but not counted. With entries of 5 and 3 coins and
        // one unusable, numCompleted is 2, totalScore is 8, and the third puzzle stays unfinished.
        if (auto coins = eng::getInt(it.value(), "coins", 0, 5)) {
            ++pack.numCompleted;
            pack.totalScore += int(*coins);
            solved.insert(it.key());
        }
        ++it;
    }
    // Starts a fresh list on every call, and marks it as computed even when it ends up empty.
    pack.unfinishedThings.emplace();
    for (const auto& thing : pack.things) {
        if (!solved.count(thing->name)) pack.unfinishedThings->push_back(thing);
    }
}

void Progress::populateAllPackScoreVariables() {
    for (const auto& pack : gamedata_.packs) populatePackScoreVariables(*pack);
}

// Reads the counts stored on the packs, so they must have been populated first.
bool Progress::hasMadeNoProgressInGame() const {
    for (const auto& pack : gamedata_.packs) {
        if (pack->numCompleted > 0) return false;
    }
    return true;
}

std::shared_ptr<Thing> Progress::chooseNextThing(Pack& pack) {
    // An absent list means not computed yet, whereas an empty one means that the pack is finished.
    if (!pack.unfinishedThings) populatePackScoreVariables(pack);
    const auto& unfinished = *pack.unfinishedThings;
    if (unfinished.empty()) return nullptr;
    // The easy start can refuse every unfinished puzzle only in a catalogue without enough easy
    // ones; then the rule gives way rather than loop forever.
    int easiestLeft = 5;
    for (const auto& thing : unfinished) easiestLeft = std::min(easiestLeft, thing->difficulty);
    for (;;) {
        // The draw is taken as running from 1 to the list's size, hence the subtraction to get an
        // index.
        const auto& pick = unfinished[size_t(random_.uniform(int64_t(unfinished.size())) - 1)];
        bool refused = false;
        if (pack.index == 1) {
            for (const EasyStart& rule : kEasyStart) {
                // With 3 solved and a puzzle of difficulty 1 left, a pick of 2 is refused. If the
                // easiest left is 2, the first rule gives way but the second still refuses
                // anything above 3. The easiest puzzle passes each rule in force, so there is
                // something the loop can accept.
                if (pack.numCompleted < rule.solvedBelow && pick->difficulty > rule.maxDifficulty &&
                    easiestLeft <= rule.maxDifficulty)
                    refused = true;
            }
        }
        if (!refused) return pick;
    }
}

Progress::Solve Progress::recordSolve(Pack& pack, const Thing& thing, double percentage,
                                      int coins) {
    // Checked before any change, so a solve whose coins do not fit under the limit leaves no score
    // either.
    if (coins < 0 || !roomFor(coins)) return {};
    eng::Json& record = scoresSavedData[pack.name];
    if (!record.is_object()) record = eng::Json::object();
    // Replaces an earlier score of the same puzzle. The percentage is rounded half up, so 66.5 is
    // stored as 67.
    record[thing.name] = {{"percentage", int(std::floor(percentage + 0.5))}, {"coins", coins}};
    scoresSavedData[kCoins] = getCoins() + coins;
    saveScores();
    // Must come before the next line, which needs numCompleted to include this solve.
    populatePackScoreVariables(pack);
    // Earlier packs are counted as full: 7 solved in pack 3 gives 2 * kPuzzlesPerEarlierPack + 7.
    ltv_.setNumGamesPlayed(int64_t(pack.index - 1) * kPuzzlesPerEarlierPack + pack.numCompleted);
    return {true, scoreReport_.report(thing, coins, facebookIdentity())};
}

// The unfinished puzzle of a pack.

std::optional<QuestionInPlay> Progress::getQuestionInPlay(const Pack& pack) const {
    const eng::Json* record = eng::getField(questionsInPlaySavedData, pack.name);
    if (!record) return std::nullopt;
    auto thingName = eng::getString(*record, "thingName");
    auto answer = eng::getString(*record, "currentUserAnswer");
    auto tiles = parseTiles(eng::getField(*record, "tiles"));
    // The name, the answer and a full set of tiles are essential, so the puzzle is given up
    // without them. The fields read below have defaults instead.
    if (!thingName || !answer || !tiles) {
        eng::consoleLine("progress: the saved puzzle of pack " + pack.name +
                         " is not complete; it is not restored");
        return std::nullopt;
    }
    QuestionInPlay q;
    q.thingName = *thingName;
    q.currentUserAnswer = *answer;
    q.userUsedRemoveHint = eng::getBool(*record, "userUsedRemoveHint").value_or(false);
    q.numTotalSplotchesIncludingLayers =
        int(eng::getInt(*record, "numTotalSplotchesIncludingLayers", 0, kMaxSplotches)
                .value_or(kMaxSplotches));
    q.numScratchLayers = int(eng::getInt(*record, "numScratchLayers", 1, 100).value_or(1));
    q.tiles = std::move(*tiles);
    size_t bad = 0;
    if (const eng::Json* marks = eng::getField(*record, "splotches"); marks && marks->is_array()) {
        for (const eng::Json& s : *marks) {
            auto splotch = parseSplotch(s);
            // Marks beyond kMaxSplotches are counted as bad too, which bounds the list whatever
            // the document holds.
            if (splotch && q.splotches.size() < kMaxSplotches)
                q.splotches.push_back(*splotch);
            else
                ++bad;
        }
    }
    if (bad > 0)
        eng::consoleLine("progress: " + std::to_string(bad) + " saved cover marks of pack " +
                         pack.name + " were not usable and are left out");
    return q;
}

void Progress::saveQuestionInPlay(const Pack& pack, const Thing& thing,
                                  const std::vector<SavedTile>& tiles,
                                  const std::vector<SavedSplotch>& splotches,
                                  const std::string& currentUserAnswer, bool userUsedRemoveHint,
                                  int numTotalSplotchesIncludingLayers, int numScratchLayers) {
    eng::Json tileList = eng::Json::array();
    for (const SavedTile& t : tiles) {
        tileList.push_back({{"index", t.index},
                            {"letter", t.letter},
                            {"state", t.state},
                            {"whereUsed", t.whereUsed}});
    }
    eng::Json& record = questionsInPlaySavedData[pack.name];
    // The marks of the last save are updated in place: building all 324 anew every few seconds
    // was most of the work of a save.
    eng::Json marks = eng::Json::array();
    // The old marks are moved out before the record is overwritten below, which would otherwise
    // discard them.
    if (const eng::Json* last = eng::getField(record, "splotches"); last && last->is_array())
        marks = std::move(record["splotches"]);
    auto& markList = marks.get_ref<eng::Json::array_t&>();
    // Surplus marks are cut off and new places start as null, which setSplotch() recognises as not
    // reusable and builds afresh.
    markList.resize(splotches.size());
    for (size_t i = 0; i < markList.size(); ++i) setSplotch(markList[i], splotches[i]);
    record = {{"thingName", thing.name},
              {"currentUserAnswer", currentUserAnswer},
              {"userUsedRemoveHint", userUsedRemoveHint},
              {"numTotalSplotchesIncludingLayers", numTotalSplotchesIncludingLayers},
              {"numScratchLayers", numScratchLayers},
              {"tiles", std::move(tileList)},
              {"splotches", std::move(marks)}};
    saveQuestionsInPlay();
}

void Progress::clearQuestionInPlay(const Pack& pack) {
    // Erasing a pack that has no saved puzzle changes nothing, though the document is still
    // written.
    questionsInPlaySavedData.erase(pack.name);
    saveQuestionsInPlay();
}

}  // namespace game
