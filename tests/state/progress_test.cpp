/*
 * Player progress is tested through its public calls and through the documents it leaves behind:
 * coins, rewards and scores in scores.txt, and the unfinished puzzle of each pack in
 * questions_in_play.txt. A typical test changes something, calls start() to restart the modules
 * over the same documents, and checks what came back. Others write damaged data into the document
 * or straight into the in-memory records and check what is repaired, dropped or refused. Solving
 * also reaches the value counters, the toast and the score report to the server, so those are
 * watched as well.
 */
#include "state/progress.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <set>

#include "engine/display.hpp"
#include "engine/json.hpp"
#include "state/ltv.hpp"
#include "state/saver.hpp"
#include "state/server_requests.hpp"
#include "state/settings.hpp"
#include "support/state_fixture.hpp"
#include "toolkit/buttons.hpp"
#include "toolkit/colors.hpp"
#include "toolkit/popups.hpp"
#include "toolkit/random_source.hpp"
#include "toolkit/toast.hpp"

namespace {

// Adds helpers for reaching a given state quickly and for looking at the results. They go through
// modules, which start() renews, so they act on the current run even after a restart.
class ProgressTest : public testing_support::StateFixture {
  protected:
    game::Progress& progress() { return modules->progress; }

    // Draws from a fixed sequence, so a failing run can be repeated.
    void seedRandom(uint32_t seed) { modules->kit.random.reseed(seed); }

    // Solves more puzzles of a pack, easiest first, for the given coins each.
    void solve(game::Pack& pack, int count, int coins = 3) {
        // Sorts a copy of the list, since the order of pack.things must not change under the game.
        // The stable sort keeps the pack's own order among puzzles of equal difficulty, so the
        // same puzzles are solved in each run.
        std::vector<std::shared_ptr<game::Thing>> order = pack.things;
        std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
            return a->difficulty < b->difficulty;
        });
        for (const auto& thing : order) {
            if (count == 0) break;
            // Solved puzzles are skipped without counting, so repeated calls go further into the
            // pack. If fewer than count are left, the loop simply ends.
            if (progress().getScore(pack.name, thing->name)) continue;
            progress().recordSolve(pack, *thing, 75, coins);
            --count;
        }
    }

    // Settings as the server would have sent them; set after the game's own defaults, which
    // come a moment after start.
    void setting(const char* name, const eng::Json& value) {
        advance(100);
        modules->settings.t[name] = value;
    }

    // Reads the stored document, not the live one, so a check through it proves that a save took
    // place. A document that cannot be loaded gives a null value.
    eng::Json savedScores() {
        game::Saver saver(engine().storage());
        return saver.load("scores.txt").value_or(eng::Json());
    }

    // Returns the first text found in the current toast, or an empty string when no toast is up.
    std::string toastText() {
        auto toast = modules->kit.toast.current();
        if (!toast) return "";
        for (const auto& child : toast->children()) {
            if (auto text = std::dynamic_pointer_cast<eng::Text>(child)) return text->text();
        }
        return "";
    }
};

TEST_F(ProgressTest, FreshInstallStartsEmptySavedAndEasy) {
    EXPECT_EQ(progress().getCoins(), 0);
    // Never taken: far in the past.
    EXPECT_LT(progress().secondsUntilNextDailyCoins(), -1000000);
    EXPECT_TRUE(engine().storage().exists(eng::Area::kDocuments, "scores.txt"));
    EXPECT_TRUE(engine().storage().exists(eng::Area::kDocuments, "questions_in_play.txt"));
    EXPECT_EQ(savedScores()["coins"], 0);
    EXPECT_EQ(savedScores()["timeLastEarnedDailyCoins"], 0);
    for (const char* flag : {"earnedCoinsForFbLike", "earnedCoinsForFbLogin",
                             "earnedFreeCoinGiveAway", "earnedCoinsForRating"})
        EXPECT_EQ(savedScores()[flag], false) << flag;
    auto pack = modules->pack(1);
    progress().populatePackScoreVariables(*pack);
    // True only while nothing is solved; the test of a finished pack checks the other side.
    EXPECT_TRUE(progress().hasMadeNoProgressInGame());
    EXPECT_EQ(progress().chooseNextThing(*pack)->difficulty, 1);
}

TEST_F(ProgressTest, CoinsAreSavedAtOnceAndNeverNegative) {
    progress().setCoins(120);
    EXPECT_EQ(savedScores()["coins"], 120);
    // A negative balance is stored as 0, and the restart shows that the file agrees.
    progress().setCoins(-30);
    EXPECT_EQ(progress().getCoins(), 0);
    start();
    EXPECT_EQ(progress().getCoins(), 0);
    progress().setCoins(7);
    start();
    EXPECT_EQ(progress().getCoins(), 7);
}

TEST_F(ProgressTest, PurchasedCoinsShowTheAmountAndCountForValueTracking) {
    progress().setCoins(5);
    // Taken before the credit, so the comparison below shows that the credit itself changed the
    // counters.
    const std::string before = modules->ltv.generateParamsString();
    EXPECT_TRUE(progress().creditCoins(100, true));
    EXPECT_EQ(progress().getCoins(), 105);
    EXPECT_EQ(toastText(), "You received 100 coins");
    EXPECT_NE(modules->ltv.generateParamsString(), before);
    // The tracker gets the amount credited, 100, and not the new balance of 105.
    EXPECT_NE(modules->ltv.generateParamsString().find("custom1=100"), std::string::npos);

    // The first toast must be gone before the silent credit, or its text would be read again
    // below.
    modules->kit.toast.hide();
    advance(1000);
    EXPECT_TRUE(progress().creditCoins(50, false));
    EXPECT_EQ(progress().getCoins(), 155);
    EXPECT_EQ(toastText(), "");
}

// Each round claims one reward, is refused the second time, and restarts. Coins grow by 10 a
// round, for example 30 after i = 2. The inner loop also checks that the flags are separate: those
// up to i are set and the later ones are not.
TEST_F(ProgressTest, OneTimeRewardsArePaidOnceWithTheirFlagAndRememberedAcrossRuns) {
    using game::OneTimeReward;
    const OneTimeReward rewards[] = {OneTimeReward::kFbLike, OneTimeReward::kFbLogin,
                                     OneTimeReward::kGiveAway, OneTimeReward::kRating};
    for (size_t i = 0; i < std::size(rewards); ++i) {
        EXPECT_FALSE(progress().alreadyEarned(rewards[i])) << i;
        EXPECT_TRUE(progress().claimOneTimeReward(rewards[i], 10, false)) << i;
        EXPECT_FALSE(progress().claimOneTimeReward(rewards[i], 10, false)) << i;
        start();
        EXPECT_EQ(progress().getCoins(), 10 * int64_t(i + 1)) << i;
        for (size_t j = 0; j < std::size(rewards); ++j)
            EXPECT_EQ(progress().alreadyEarned(rewards[j]), j <= i) << i << " " << j;
    }
}

TEST_F(ProgressTest, DailyGiftComesBackAfterADay) {
    auto& clock = engine().clock();
    clock.setWallSeconds(1700000000);
    EXPECT_TRUE(progress().claimDailyGift(100));
    // The clock has not moved, so the second claim is refused and the balance stays at 100.
    EXPECT_FALSE(progress().claimDailyGift(100));
    EXPECT_EQ(savedScores()["coins"], 100);
    EXPECT_EQ(savedScores()["timeLastEarnedDailyCoins"], 1700000000);
    clock.setWallSeconds(1700000010);
    // The wait runs from the stored claim time: 1700000000 + 86400 - 1700000010 = 86390. After
    // exactly one day it is 0.
    EXPECT_EQ(progress().secondsUntilNextDailyCoins(), 86400 - 10);
    clock.setWallSeconds(1700000000 + 86400);
    EXPECT_EQ(progress().secondsUntilNextDailyCoins(), 0);
}

TEST_F(ProgressTest, FirstPackStartsEasyThenOpensUp) {
    seedRandom(7);
    auto pack = modules->pack(1);
    struct Case {
        int solved;
        int maxDifficultyAllowed;
        int highestMustAppear;  // some pick reaches at least this difficulty
    };
    // The allowed difficulty rises at 5 solves from 1 to 3 and at 15 solves from 3 to 5; 4 and 14
    // are the last counts before each step. The third number may be lower than the limit because
    // the picks are random.
    const Case cases[] = {{0, 1, 1}, {4, 1, 1}, {5, 3, 2}, {14, 3, 3}, {15, 5, 4}};
    int solved = 0;
    for (const Case& c : cases) {
        // The table holds running totals, so only the difference is solved: 4, then 1, 9 and 1.
        solve(*pack, c.solved - solved);
        progress().populatePackScoreVariables(*pack);
        solved = c.solved;
        ASSERT_EQ(pack->numCompleted, c.solved);
        int highest = 0;
        // Many picks are needed: every one must keep to the limit and be unsolved, and together
        // they must reach the higher difficulties.
        for (int i = 0; i < 400; ++i) {
            auto pick = progress().chooseNextThing(*pack);
            ASSERT_TRUE(pick);
            EXPECT_LE(pick->difficulty, c.maxDifficultyAllowed) << "after " << c.solved;
            EXPECT_FALSE(progress().getScore(pack->name, pick->name)) << pick->name;
            highest = std::max(highest, pick->difficulty);
        }
        EXPECT_GE(highest, c.highestMustAppear) << "after " << c.solved;
    }
}

// Nothing is solved in this pack, a state in which the first pack would offer difficulty 1 alone.
// Here some pick must go above 3, so the gradual opening does not apply.
TEST_F(ProgressTest, OtherPacksPickFreely) {
    seedRandom(11);
    auto pack = modules->pack(2);
    progress().populatePackScoreVariables(*pack);
    std::set<int> difficulties;
    for (int i = 0; i < 400; ++i)
        difficulties.insert(progress().chooseNextThing(*pack)->difficulty);
    // A set is sorted, so its last element is the highest difficulty picked.
    EXPECT_GT(*difficulties.rbegin(), 3);
}

TEST_F(ProgressTest, FinishedPackHasNothingLeft) {
    auto pack = modules->pack(4);
    solve(*pack, int(pack->things.size()));
    // recordSolve keeps the pack's totals up to date itself; no populate call comes in between. At
    // the default 3 coins each, the score is three times the number of puzzles.
    EXPECT_EQ(pack->numCompleted, int(pack->things.size()));
    EXPECT_EQ(pack->totalScore, 3 * int(pack->things.size()));
    EXPECT_TRUE(pack->unfinishedThings->empty());
    EXPECT_EQ(progress().chooseNextThing(*pack), nullptr);
    EXPECT_FALSE(progress().hasMadeNoProgressInGame());
}

TEST_F(ProgressTest, ScoresAreRoundedStoredAndCounted) {
    auto pack = modules->pack(2);
    // Percentages are rounded to the nearest whole number: 89.5 becomes 90 and 60.49 becomes 60.
    progress().recordSolve(*pack, *pack->things[0], 89.5, 4);
    progress().recordSolve(*pack, *pack->things[1], 60.49, 2);
    auto first = progress().getScore(pack->name, pack->things[0]->name);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->percentage, 90);
    EXPECT_EQ(first->coins, 4);
    EXPECT_EQ(progress().getScore(pack->name, pack->things[1]->name)->percentage, 60);
    EXPECT_EQ(pack->numCompleted, 2);
    EXPECT_EQ(pack->totalScore, 6);
    EXPECT_EQ(pack->unfinishedThings->size(), pack->things.size() - 2);
    EXPECT_EQ(savedScores()[pack->name][pack->things[0]->name]["coins"], 4);
    // An unknown puzzle name gives no score instead of an empty record.
    EXPECT_FALSE(progress().getScore(pack->name, "NOSUCH"));
}

// Only seven puzzles are solved here, so the other 100 games come from the pack's place as the
// third and not from recorded solves. Changing how many puzzles the earlier packs count for would
// change this number.
TEST_F(ProgressTest, SolvingTheSeventhOfTheThirdPackCounts107Played) {
    auto pack = modules->pack(3);
    solve(*pack, 7);
    EXPECT_NE(modules->ltv.generateParamsString().find("gamesPlayed=107"), std::string::npos)
        << modules->ltv.generateParamsString();
}

// Scores in the document that the catalogue cannot use: they are dropped when their pack is
// counted, and leave the file at the next save.
TEST_F(ProgressTest, UnusableScoreEntriesAreDropped) {
    auto pack = modules->pack(1);
    const std::string real = pack->things[0]->name;
    // One usable entry, one for a puzzle the pack does not have, and one for a real puzzle whose
    // value is a number instead of a record. Only the first counts, which gives 1 solved and 4
    // coins.
    progress().scoresSavedData[pack->name] = {
        {real, {{"percentage", 80}, {"coins", 4}}},
        {"NOTAPUZZLE", {{"percentage", 80}, {"coins", 4}}},
        {pack->things[1]->name, 17},
    };
    progress().scoresSavedData[modules->pack(2)->name] = "not a record";
    progress().populateAllPackScoreVariables();
    EXPECT_EQ(pack->numCompleted, 1);
    EXPECT_EQ(pack->totalScore, 4);
    EXPECT_EQ(modules->pack(2)->numCompleted, 0);
    progress().setCoins(1);  // any save
    eng::Json saved = savedScores();
    EXPECT_TRUE(saved[pack->name].contains(real));
    EXPECT_FALSE(saved[pack->name].contains("NOTAPUZZLE"));
    EXPECT_FALSE(saved[pack->name].contains(pack->things[1]->name));
    // The text that stood in place of the second pack's scores has become an empty record that
    // later solves can write into.
    EXPECT_TRUE(saved[modules->pack(2)->name].is_object());
}

TEST_F(ProgressTest, DamagedCoinFieldsAreRepairedOnLoad) {
    struct Case {
        eng::Json coins;
        int64_t expected;
    };
    // Negative or non-numeric values become 0, fractions are cut off (12.7 gives 12), and anything
    // above 9999999 is brought down to it. The value 1e300 would not fit in 64 bits, so the range
    // has to be checked before converting.
    const Case cases[] = {
        {-5, 0},  {"lots", 0},        {12.7, 12},          {eng::Json::array(), 0},
        {40, 40}, {9999999, 9999999}, {10000000, 9999999}, {1e300, 9999999}};
    for (const Case& c : cases) {
        eng::Json doc = {{"coins", c.coins}, {"timeLastEarnedDailyCoins", "yesterday"}};
        // Written through Saver, so the document as a whole is accepted and only its fields are
        // wrong. An edit made behind the saver's back would have the whole document set aside, as
        // a later test shows.
        game::Saver(engine().storage()).save(doc, "scores.txt");
        start();
        EXPECT_EQ(progress().getCoins(), c.expected) << c.coins.dump();
        // The repaired value is already in the file after loading, without any further change of
        // coins.
        EXPECT_EQ(savedScores()["coins"], c.expected) << c.coins.dump();
        EXPECT_EQ(savedScores()["timeLastEarnedDailyCoins"], 0);
    }
}

// A credit that would pass the limit is refused whole: no coins, nothing it would use up, and the
// red toast; one that reaches the limit exactly is paid.
TEST_F(ProgressTest, TheCoinLimitRefusesACreditWholeOnEveryPath) {
    using game::OneTimeReward;
    auto pack = modules->pack(2);
    const std::string thing = pack->things[0]->name;
    engine().clock().setWallSeconds(1700000000);
    // credit tries one way of earning; consumed tells whether the thing that pays only once has
    // been used up. A plain credit has nothing to use up, so its consumed is a constant false.
    struct Case {
        const char* path;
        int64_t amount;
        std::function<bool()> credit;
        std::function<bool()> consumed;
    };
    const Case cases[] = {
        {"solve", 5,
         [&] { return progress().recordSolve(*pack, *pack->things[0], 95, 5).recorded; },
         [&] { return bool(progress().getScore(pack->name, thing)); }},
        {"daily gift", 100, [&] { return progress().claimDailyGift(100); },
         [&] { return progress().secondsUntilNextDailyCoins() > 0; }},
        {"one-time reward", 40,
         [&] { return progress().claimOneTimeReward(OneTimeReward::kRating, 40, true); },
         [&] { return progress().alreadyEarned(OneTimeReward::kRating); }},
        {"credit", 350, [&] { return progress().creditCoins(350, true); }, [] { return false; }},
    };
    const int64_t limit = game::Progress::kCoinLimit;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // One coin too many: limit - amount + 1 plus the amount gives limit + 1, so the credit
        // must be refused.
        progress().setCoins(limit - c.amount + 1);
        modules->kit.toast.hide();
        advance(1000);
        EXPECT_FALSE(c.credit());
        EXPECT_EQ(progress().getCoins(), limit - c.amount + 1);
        EXPECT_FALSE(c.consumed());
        // The restart shows that the refusal left nothing in the saved document either.
        start();
        EXPECT_EQ(progress().getCoins(), limit - c.amount + 1);
        EXPECT_FALSE(c.consumed());
        modules->kit.toast.hide();
        advance(300);
        // Refused again after the restart, this time to look at the toast.
        EXPECT_FALSE(c.credit());
        EXPECT_EQ(toastText(), "Coin limit reached");
        auto toast = modules->kit.toast.current();
        ASSERT_TRUE(toast);
        for (const auto& child : toast->children()) {
            if (auto text = std::dynamic_pointer_cast<eng::Text>(child)) {
                // Both colours go through the same conversion, so they are compared in one form.
                EXPECT_EQ(game::colors::getTableComplex(text->color),
                          game::colors::getTableComplex(game::colors::kRed));
            }
        }
        advance(1900);
        EXPECT_TRUE(modules->kit.toast.current());
        advance(400);
        EXPECT_FALSE(modules->kit.toast.current()) << "gone after 2000 ms and its fade";

        // Now the sum is exactly the limit, so the same credit is paid in full.
        progress().setCoins(limit - c.amount);
        EXPECT_TRUE(c.credit());
        EXPECT_EQ(progress().getCoins(), limit);
        // For a plain credit both sides are true; for the other paths both are false, since paying
        // has used up the solve, gift or reward.
        EXPECT_EQ(c.path == std::string("credit"), !c.consumed());
    }
}

TEST_F(ProgressTest, UntrustedScoresStartAfreshButAreKeptAside) {
    progress().setCoins(300);
    auto& storage = engine().storage();
    std::string text = *storage.read(eng::Area::kDocuments, "scores.txt");
    // Changes the amount directly in the stored text, bypassing Saver, so the document no longer
    // passes as one the game wrote. The coins then restart at 0 instead of becoming 999, and the
    // edited text is kept under another name.
    text.replace(text.find("300"), 3, "999");
    storage.write(eng::Area::kDocuments, "scores.txt", text);
    start();
    EXPECT_EQ(progress().getCoins(), 0);
    auto kept = engine().storage().read(eng::Area::kDocuments, "scores.txt.untrusted");
    ASSERT_TRUE(kept);
    EXPECT_NE(kept->find("999"), std::string::npos);
}

// A report needs a logged-in player and enough coins. With a minimum of 3, a solve for 2 sends
// nothing and one for 3 is sent, so the minimum itself is enough.
TEST_F(ProgressTest, ReportGoesToTheServerOnlyForLoggedInPlayersAboveTheMinimum) {
    auto pack = modules->pack(2);
    setting("min_coins_for_open_graph", 3);
    auto countReports = [&] {
        size_t n = 0;
        for (const auto& sent : http->sent())
            if (sent.request.body.find("Command=Games_ReportScore&") == 0) ++n;
        return n;
    };
    progress().recordSolve(*pack, *pack->things[0], 95, 5);
    EXPECT_EQ(countReports(), 0u) << "not logged in";

    // The identity is supplied by a callback that can be replaced during a run; the solves below
    // already see the new one.
    progress().facebookIdentity = [] {
        return game::FacebookIdentity{true, "123456789012345", "42"};
    };
    progress().recordSolve(*pack, *pack->things[1], 65, 2);
    EXPECT_EQ(countReports(), 0u) << "2 coins is below the minimum of 3";
    progress().recordSolve(*pack, *pack->things[2], 72, 3);
    ASSERT_EQ(countReports(), 1u);
    const auto& body = http->sent().back().request.body;
    EXPECT_EQ(http->sent().back().request.method, "POST");
    for (const std::string& part : {std::string("&faid=123456789012345"), std::string("&fid=42"),
                                    "&name=" + pack->things[2]->name, std::string("&coins=3")})
        EXPECT_NE(body.find(part), std::string::npos) << part << " in " << body;
    EXPECT_NE(body.find("&image="), std::string::npos);
}

TEST_F(ProgressTest, AskingFirstSendsOnlyOnYes) {
    auto pack = modules->pack(2);
    setting("askBeforeOpenGraph", true);
    progress().facebookIdentity = [] { return game::FacebookIdentity{true, "1", "2"}; };
    // Counted just before the solve, so requests made at start-up do not disturb the comparison.
    const size_t before = http->sent().size();
    advance(500);  // buttons refuse a press in their first moments
    auto question = progress().recordSolve(*pack, *pack->things[0], 95, 5).question;
    ASSERT_TRUE(question);
    EXPECT_EQ(http->sent().size(), before);
    // A press takes both a touch that begins and one that ends on the button; the report goes out
    // after that and not when the question opens.
    question->okBtn->onTouch({eng::TouchPhase::kBegan, 0, 0});
    question->okBtn->onTouch({eng::TouchPhase::kEnded, 0, 0});
    advance(500);
    EXPECT_EQ(http->sent().size(), before + 1);
}

TEST_F(ProgressTest, ReportAnswersAreToastedWhenAsked) {
    auto pack = modules->pack(2);
    setting("toastAboutOpenGraph", true);
    progress().facebookIdentity = [] { return game::FacebookIdentity{true, "1", "2"}; };
    struct Case {
        std::string body;
        std::string toast;
    };
    const Case cases[] = {{R"({"status":0})", "Story posted to Facebook"},
                          {R"({"status":7})", "Post failed with 7"},
                          {"not json", "Posting story to Facebook..."},
                          {"", "Posting story to Facebook..."}};
    size_t i = 0;
    for (const Case& c : cases) {
        // The answer comes after 10 ms, so the first toast can be read right after the solve and
        // the final one after 50 ms. An answer that is not JSON, or is empty, leaves the first
        // toast standing.
        http->answer(modules->server.getURL("POST"), {10, 200, c.body});
        progress().recordSolve(*pack, *pack->things[i++], 95, 5);
        EXPECT_EQ(toastText(), "Posting story to Facebook...");
        advance(50);
        EXPECT_EQ(toastText(), c.toast) << c.body;
    }
}

// The unfinished puzzle of a pack, as saved and read back.
class QuestionInPlayTest : public ProgressTest {
  protected:
    std::vector<game::SavedTile> tiles() {
        std::vector<game::SavedTile> list;
        // Twelve tiles with letters from B (i = 1) to M (i = 12), all unused with -1. The first is
        // then replaced by a used C in well 2, which matches the second place of the answer
        // "_C__".
        for (int i = 1; i <= 12; ++i) list.push_back({i, std::string(1, char('A' + i)), 0, -1});
        list[0] = {1, "C", 1, 2};
        return list;
    }
};

TEST_F(QuestionInPlayTest, SavedPuzzleComesBackRounded) {
    auto pack = modules->pack(1);
    // A mark as the cover holds it: single-precision position, turn and opacity.
    std::vector<game::SavedSplotch> cover = {{12.34f, 200.06f, 45.6f, 0.456f}};
    progress().saveQuestionInPlay(*pack, *pack->things[3], tiles(), cover, "_C__", true, 324, 1);
    start();
    auto saved = progress().getQuestionInPlay(*modules->pack(1));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->thingName, pack->things[3]->name);
    EXPECT_EQ(saved->currentUserAnswer, "_C__");
    EXPECT_TRUE(saved->userUsedRemoveHint);
    EXPECT_EQ(saved->numTotalSplotchesIncludingLayers, 324);
    ASSERT_EQ(saved->tiles.size(), 12u);
    EXPECT_EQ(saved->tiles[0].whereUsed, 2);
    EXPECT_EQ(saved->tiles[0].state, 1);
    ASSERT_EQ(saved->splotches.size(), 1u);
    // Positions keep one decimal, the turn none and the opacity two. The rounding has to be done
    // in double precision: a float nearest to 12.3 would be too far from the double 12.3 for this
    // check.
    EXPECT_DOUBLE_EQ(saved->splotches[0].x, 12.3);
    EXPECT_DOUBLE_EQ(saved->splotches[0].y, 200.1);
    EXPECT_DOUBLE_EQ(saved->splotches[0].rotation, 46);
    EXPECT_DOUBLE_EQ(saved->splotches[0].alpha, 0.46);

    // The clearing is saved as well, since the puzzle is still gone after the restart.
    progress().clearQuestionInPlay(*modules->pack(1));
    start();
    EXPECT_FALSE(progress().getQuestionInPlay(*modules->pack(1)));
}

// One bad part is enough to refuse the whole record, unlike bad cover marks, which are left out
// one by one. Giving the second tile index 1 repeats the first tile's index, so the twelve would
// no longer be distinct.
TEST_F(QuestionInPlayTest, DamagedRecordsAreNotRestored) {
    auto pack = modules->pack(1);
    progress().saveQuestionInPlay(*pack, *pack->things[3], tiles(), {}, "_C__", false, 324, 1);
    const eng::Json good = progress().questionsInPlaySavedData[pack->name];
    std::vector<std::pair<const char*, std::function<void(eng::Json&)>>> damage = {
        {"eleven tiles", [](eng::Json& r) { r["tiles"].erase(r["tiles"].begin()); }},
        {"a tile list that is a text", [](eng::Json& r) { r["tiles"] = "tiles"; }},
        {"two tiles with one index", [](eng::Json& r) { r["tiles"][1]["index"] = 1; }},
        {"a letter of two characters", [](eng::Json& r) { r["tiles"][2]["letter"] = "AB"; }},
        {"a lower-case letter", [](eng::Json& r) { r["tiles"][2]["letter"] = "a"; }},
        {"an unknown state", [](eng::Json& r) { r["tiles"][2]["state"] = 9; }},
        {"well 0", [](eng::Json& r) { r["tiles"][2]["whereUsed"] = 0; }},
        {"no thing name", [](eng::Json& r) { r.erase("thingName"); }},
        {"an answer that is a number", [](eng::Json& r) { r["currentUserAnswer"] = 5; }},
        {"not a record", [](eng::Json& r) { r = eng::Json::array(); }},
    };
    for (auto& [what, change] : damage) {
        // Each case damages a fresh copy of the good record, so a refusal can come only from that
        // one change.
        eng::Json record = good;
        change(record);
        progress().questionsInPlaySavedData[pack->name] = record;
        EXPECT_FALSE(progress().getQuestionInPlay(*pack)) << what;
    }
}

TEST_F(QuestionInPlayTest, BadCoverMarksAreLeftOut) {
    auto pack = modules->pack(1);
    progress().saveQuestionInPlay(*pack, *pack->things[3], tiles(), {}, "_C__", false, 324, 1);
    // A reference, so the edits below change the record that getQuestionInPlay reads.
    eng::Json& record = progress().questionsInPlaySavedData[pack->name];
    record["splotches"] = eng::Json::array({
        {{"x", 10}, {"y", 20}, {"rotation", 5}, {"alpha", 1}},
        {{"x", "ten"}, {"y", 20}, {"rotation", 5}, {"alpha", 1}},
        {{"x", 10}, {"y", 20}, {"rotation", 5}, {"alpha", 3}},
        {{"x", 1e9}, {"y", 20}, {"rotation", 5}, {"alpha", 1}},
        {{"y", 20}, {"rotation", 5}, {"alpha", 1}},
        "a splotch",
        {{"x", 11}, {"y", 21}, {"rotation", 6}, {"alpha", 0.5}},
    });
    auto saved = progress().getQuestionInPlay(*pack);
    ASSERT_TRUE(saved);
    // Of seven marks, the first and the last survive, in their order. The others have a text for a
    // position, an opacity above 1, a position far out of range, no x, or are not a record.
    ASSERT_EQ(saved->splotches.size(), 2u);
    EXPECT_DOUBLE_EQ(saved->splotches[1].alpha, 0.5);

    record["splotches"] = eng::Json::array();
    for (int i = 0; i < 400; ++i)
        record["splotches"].push_back({{"x", i}, {"y", 1}, {"rotation", 0}, {"alpha", 1}});
    // 400 good marks are cut to 324, the same number as the total given when the puzzle was saved.
    EXPECT_EQ(progress().getQuestionInPlay(*pack)->splotches.size(), 324u);
}

// Saving over an existing record must leave no trace of its old marks. The earlier lists are
// empty, shorter than the three new marks, longer with foreign keys and values that are no
// records, or not a list at all; the result must equal a save onto nothing.
TEST_F(QuestionInPlayTest, SaveOverEarlierMarksWritesWhatAFreshSaveWrites) {
    auto pack = modules->pack(1);
    std::vector<game::SavedSplotch> cover;
    for (int i = 0; i < 3; ++i) cover.push_back({10.5 * i, 7, 30.25, 0.5});
    auto save = [&] {
        progress().saveQuestionInPlay(*pack, *pack->things[3], tiles(), cover, "_C__", false, 324,
                                      1);
        // Returned by value, so the copy kept in fresh is not changed by later saves.
        return progress().questionsInPlaySavedData[pack->name];
    };
    // Removes any earlier record first, so that the reference result is a true first save.
    progress().clearQuestionInPlay(*pack);
    const eng::Json fresh = save();
    ASSERT_EQ(fresh["splotches"].size(), 3u);
    const std::vector<eng::Json> earlier = {
        eng::Json::array(),
        eng::Json::array({{{"x", 1}, {"y", 2}, {"rotation", 3}, {"alpha", 1}}}),
        eng::Json::array({{{"x", 1}, {"y", 2}, {"rotation", 3}, {"alpha", 1}, {"old", true}},
                          {{"x", 1}, {"y", 2}, {"turn", 3}, {"alpha", 1}},
                          "a splotch",
                          5,
                          eng::Json::array()}),
        "no list",
    };
    for (const eng::Json& marks : earlier) {
        SCOPED_TRACE(marks.dump());
        // Replaces only the marks and leaves the rest of the record from the previous save in
        // place.
        progress().questionsInPlaySavedData[pack->name]["splotches"] = marks;
        EXPECT_EQ(save(), fresh);
    }
    // Saving once more over its own result changes nothing.
    EXPECT_EQ(save(), fresh);
}

}  // namespace
