// The game killed at each of its saves during a whole session (a coin pack bought, a letter
// revealed, the puzzle solved, the daily gift taken) must leave documents where every coin has what
// earned it: no score, gift or pack without its coins, no charge without its hint. The kills are
// strace's, at the calls that put a saved file in place.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
#include <fstream>
#include <map>

#include "e2e/session.hpp"
#include "engine/storage.hpp"
#include "gameplay/letter_board.hpp"
#include "state/saver.hpp"
#include "support/temp_dir.hpp"

namespace {

constexpr const char* kStrace = "/usr/bin/strace";
// A save is in place only after one of these; a kill at any of them leaves every earlier save.
const char* const kPlacingCalls[] = {"rename", "renameat2"};
constexpr int64_t kPack = 350, kHint = 50, kGift = 100;

bool straceWorks() {
    std::string command =
        std::string(kStrace) + " -qq -o /dev/null -e inject=getpid:error=EIO true";
    return std::system(command.c_str()) == 0;
}

// The session, as far as the game lives through it.
void playSession(Session& game) {
    game.advance(4000);
    if (game.state()["popup"] == "tip") game.key("back");
    game.advance(300);
    game.tap("coin icon");
    game.advance(400);
    game.tap("coin pack 5");
    game.advance(400);
    game.tap("hint button");
    game.advance(400);
    game.tap("Reveal a Letter");
    game.advance(600);
    eng::Json state = game.state();
    if (!state.is_object() || !state["thing"].is_string()) return;
    const std::string thing = state["thing"], spelled = state["answer"];
    for (size_t i = 0; i < thing.size() && i < spelled.size(); ++i) {
        if (spelled[i] != '_') continue;
        const std::string letter(1, char(std::tolower(static_cast<unsigned char>(thing[i]))));
        game.key(letter.c_str());
    }
    game.advance(5000);
    game.tap("coin icon");
    game.advance(400);
    game.tap("Free Coins");
    game.advance(400);
    game.tap("daily gift button");
    game.advance(600);
}

struct Documents {
    eng::Json scores, questions;
};

// A kill before scores.txt was first saved leaves a fresh start, with nothing earned.
Documents load(const std::string& docs) {
    eng::Storage storage(docs + "/../res", docs, docs + "/.tmp");
    game::Saver saver(storage, [](const std::string&) {});
    const bool started = storage.exists(eng::Area::kDocuments, "scores.txt") ||
                         storage.exists(eng::Area::kDocuments, "__scores.txt");
    return {started ? saver.load("scores.txt").value_or(eng::Json()) : eng::Json::object(),
            saver.load("questions_in_play.txt").value_or(eng::Json())};
}

// What the saved documents say was earned and spent.
struct Tally {
    int64_t coins = 0, solveCoins = 0, giftCoins = 0;
    bool letterRevealed = false;
};

Tally tally(const Documents& d) {
    Tally t;
    t.coins = d.scores.value("coins", int64_t(0));
    for (const auto& [pack, record] : d.scores.items()) {
        if (!record.is_object()) continue;
        for (const auto& [thing, score] : record.items())
            t.solveCoins += score.value("coins", int64_t(0));
    }
    if (d.scores.value("timeLastEarnedDailyCoins", int64_t(0)) != 0) t.giftCoins = kGift;
    if (d.questions.is_object()) {
        for (const auto& [pack, record] : d.questions.items())
            for (const auto& tile : record.value("tiles", eng::Json::array()))
                if (tile.value("state", 0) == int(game::TileState::kUsedByComputer))
                    t.letterRevealed = true;
    }
    return t;
}

// Empty when the documents hold together; else what is wrong.
std::string fault(const Documents& d) {
    if (!d.scores.is_object()) return "scores.txt does not load";
    const Tally t = tally(d);
    const int64_t rest = t.coins - t.solveCoins - t.giftCoins;
    // Left over, only the pack can pay and only the hint can charge.
    if (rest == 0 || rest == kPack) return "";
    // A solved puzzle's board is gone; its score says the hint was there.
    if (rest == kPack - kHint && (t.letterRevealed || t.solveCoins > 0)) return "";
    return "coins " + std::to_string(t.coins) + " do not add up: solve " +
           std::to_string(t.solveCoins) + ", gift " + std::to_string(t.giftCoins) +
           (t.letterRevealed ? ", a letter revealed" : ", no letter revealed") + "\nscores " +
           eng::dumpJson(d.scores) + "\nquestions " + eng::dumpJson(d.questions);
}

std::map<std::string, int> countCalls(const std::string& log) {
    std::map<std::string, int> counts;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
        for (const char* call : kPlacingCalls)
            if (line.rfind(std::string(call) + "(", 0) == 0) ++counts[call];
    }
    return counts;
}

TEST(SessionKill, AKillAtAnySaveLeavesEveryCoinWithWhatEarnedIt) {
    if (!straceWorks()) GTEST_SKIP() << "strace is missing or may not tamper with calls here";
    testing_support::TempDir dir;
    auto args = [&](const std::string& docs) {
        std::vector<std::string> a = offlineArgs(docs);
        a.insert(a.end(), {"--pack", "2"});
        return a;
    };
    std::string trace = "trace=";
    for (const char* call : kPlacingCalls) trace += std::string(call) + ",";
    trace.pop_back();

    // The whole session uncut, counting its calls.
    const std::string whole = dir.sub("whole"), log = dir.sub("whole.log");
    {
        Session game(args(whole),
                     {kStrace, "-qq", "-E", withoutLeakCheck(), "-o", log, "-e", trace});
        ASSERT_TRUE(game.running());
        playSession(game);
        EXPECT_EQ(game.quit(), 0);
    }
    const Documents done = load(whole);
    EXPECT_EQ(fault(done), "");
    const Tally all = tally(done);
    ASSERT_EQ(all.solveCoins, 5) << "the session solved its puzzle with a letter revealed";
    ASSERT_EQ(all.giftCoins, kGift) << "the session took the daily gift";
    ASSERT_EQ(all.coins, kPack - kHint + 5 + kGift) << "the session bought a pack and a hint";
    const auto counts = countCalls(log);
    ASSERT_FALSE(counts.empty());

    int runs = 0;
    for (const auto& [call, count] : counts) {
        for (int n = 1; n <= count; ++n) {
            SCOPED_TRACE(call + " #" + std::to_string(n));
            const std::string docs = dir.sub("kill" + std::to_string(runs++));
            {
                const std::string inject =
                    "inject=" + call + ":signal=SIGKILL:when=" + std::to_string(n);
                Session game(args(docs),
                             {kStrace, "-qq", "-o", "/dev/null", "-e", trace, "-e", inject});
                playSession(game);
                EXPECT_FALSE(game.running()) << "killed before the session's end";
                game.waitForExit();
            }
            EXPECT_EQ(fault(load(docs)), "");
        }
    }
    EXPECT_GT(runs, 20);
}

}  // namespace
