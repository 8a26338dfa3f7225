// The letter rules on the board alone: no App, no window, no clock. A flight ends when the test
// says it lands.
#include "gameplay/letter_board.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

using game::BoardTile;
using game::LetterBoard;
using game::TileState;

// Each test drives the board by hand: make builds and starts it, tap sends tiles off and landed
// ends a flight. Nothing lands by itself, so a test can look at the board while tiles are in the
// air and choose the order in which they come down.
struct LetterBoardTest : ::testing::Test {
    LetterBoard board;
    std::mt19937 rng{12345};
    int solved = 0, wrongRows = 0;
    // The flights started, by tile index, in order; and whether each was at once.
    std::vector<std::pair<int, bool>> flights;

    // A board for the answer, with the tiles' letters given or drawn from the pool.
    void make(const std::string& answer, const std::string& letters = "") {
        // The board asks for a number from 1 to n, both ends included, and not for one from 0.
        board.reset(answer, [this](int64_t n) {
            return std::uniform_int_distribution<int64_t>(1, n)(rng);
        });
        // The flag is true for a tile moved at once, which has no flight to land.
        board.onFlight([this](const BoardTile& t, bool now) { flights.push_back({t.index, now}); });
        // As the question screen does, solving stops the board.
        board.onSolved([this] {
            // Without the stop, tiles landing after the solving one could count again.
            ++solved;
            board.stop();
        });
        board.onWrongRow([this] { ++wrongRows; });
        for (int i = 1; i <= game::kNumTiles; ++i)
            board.addTile(letters.empty() ? board.drawLetter() : letters[size_t(i - 1)]);
        // Last, because a board that already spells its answer is solved inside start, and the
        // callbacks and tiles must be there by then.
        board.start();
    }

    // A tap as a finger gives it: only when the tile takes taps.
    bool tap(int index) { return board.takesTaps(index) && board.tap(index); }
    void landAll() {
        // Lands by index, not in the order of take-off. When one landing solves and stops the
        // board, the tiles after it are still told to land.
        for (const BoardTile& t : board.tiles())
            if (t.inFlight) board.landed(t.index);
    }
    // Finds the lowest index with this letter in this state; 0 means none, as indices start at 1.
    // A placed tile is found only when its state is named, since the default looks in the rack.
    int tileWith(char letter, TileState state = TileState::kUnused) const {
        for (const BoardTile& t : board.tiles())
            if (t.letter == letter && t.state == state) return t.index;
        return 0;
    }
    int count(TileState state) const {
        return int(std::count_if(board.tiles().begin(), board.tiles().end(),
                                 [state](const BoardTile& t) { return t.state == state; }));
    }
};

TEST(ReplaceChar, ReplacesOneBasedPositionsOnly) {
    struct Case {
        const char* text;
        int position;
        char c;
        const char* expected;
    };
    // Position 3 of AB_D is the blank, at string index 2. Positions 0, -1 and 5 lie outside four
    // letters and leave the text as it was, as does position 1 of an empty text.
    const Case cases[] = {{"____", 1, 'A', "A___"},  {"____", 4, 'Z', "___Z"},
                          {"AB_D", 3, 'C', "ABCD"},  {"ABCD", 2, '_', "A_CD"},
                          {"ABCD", 0, 'X', "ABCD"},  {"ABCD", 5, 'X', "ABCD"},
                          {"ABCD", -1, 'X', "ABCD"}, {"", 1, 'X', ""}};
    for (const Case& c : cases)
        EXPECT_EQ(game::replaceChar(c.text, c.position, c.c), c.expected)
            << c.text << " " << c.position;
}

// The saved puzzle in play stores these numbers.
TEST(TileStates, KeepTheirSavedNumbers) {
    // Reordering the states would make a saved tile come back in another state, for example a
    // computer's tile as the player's.
    EXPECT_EQ(int(TileState::kUnused), 0);
    EXPECT_EQ(int(TileState::kUsedByPlayer), 1);
    EXPECT_EQ(int(TileState::kUsedByComputer), 2);
    EXPECT_EQ(int(TileState::kRemovedByComputer), 3);
    EXPECT_EQ(int(TileState::kTemporaryKeep), 4);
}

TEST_F(LetterBoardTest, TheTilesHoldTheAnswerAndTheRightNumberOfDecoys) {
    for (const std::string answer : {"ELEPHANT", "CAT", "BALLOON"}) {
        make(answer);
        EXPECT_TRUE(board.letterPool().empty());
        std::map<char, int> letters;
        for (const BoardTile& t : board.tiles()) {
            ASSERT_TRUE(t.letter >= 'A' && t.letter <= 'Z');
            ++letters[t.letter];
        }
        // Each letter used is counted off after the comparison, so the second L of BALLOON needs a
        // second tile. A letter missing from the tiles enters the map as 0 and fails.
        for (char c : answer) EXPECT_GE(letters[c]--, 1) << answer << " needs " << c;
        int decoys = 0;
        for (auto& [c, n] : letters) decoys += n;
        // What was not counted off is the decoys: 9 for CAT, 5 for BALLOON, 4 for ELEPHANT.
        EXPECT_EQ(decoys, 12 - int(answer.size())) << answer;
        EXPECT_EQ(board.spelled(), std::string(answer.size(), '_'));
        EXPECT_TRUE(board.inPlay());
    }
    // More tiles than the board holds still get letters.
    EXPECT_TRUE(board.drawLetter() >= 'A');
}

TEST_F(LetterBoardTest, ATapSendsATileToTheLeftmostEmptyWellAndAnotherBringsItBack) {
    make("CAT", "CATXYZQWERTY");
    EXPECT_TRUE(tap(2));
    EXPECT_EQ(board.tile(2).state, TileState::kUsedByPlayer);
    EXPECT_EQ(board.tile(2).whereUsed, 1);
    EXPECT_TRUE(board.tile(2).inFlight);
    EXPECT_EQ(board.spelled(), "A__");
    EXPECT_FALSE(tap(2)) << "in flight it takes no tap";
    board.landed(2);
    EXPECT_TRUE(tap(2));
    EXPECT_EQ(board.tile(2).state, TileState::kUnused);
    EXPECT_EQ(board.tile(2).whereUsed, -1);
    EXPECT_EQ(board.spelled(), "___");
    EXPECT_EQ(flights, (std::vector<std::pair<int, bool>>{{2, false}, {2, false}}));
}

TEST_F(LetterBoardTest, ATapOnAFullRowMovesNothing) {
    make("CAT", "XYZCATQWERTY");
    // A well is taken at take-off, so three taps in a row fill three wells before anything lands.
    for (int i = 1; i <= 3; ++i) tap(i);
    landAll();
    EXPECT_EQ(board.spelled(), "XYZ");
    EXPECT_FALSE(tap(4));
    EXPECT_EQ(board.tile(4).state, TileState::kUnused);
    EXPECT_EQ(board.spelled(), "XYZ");
}

TEST_F(LetterBoardTest, TheLastLetterSolvesOnlyWhenItsFlightEnds) {
    make("CAT", "CATXYZQWERTY");
    tap(1);
    tap(2);
    landAll();
    tap(3);
    EXPECT_EQ(board.spelled(), "CAT");
    // Spelling the answer and solving are apart: the first is true from the last take-off, the
    // second waits for the landing.
    EXPECT_TRUE(board.spellsAnswer());
    EXPECT_EQ(solved, 0);
    board.landed(3);
    EXPECT_EQ(solved, 1);
}

TEST_F(LetterBoardTest, QuickTapsSolveOnceWhenTheFirstFlightEndsOnACompleteAnswer) {
    make("CAT", "CATXYZQWERTY");
    for (int i = 1; i <= 3; ++i) tap(i);
    // Tile 1 lands first and already finds CAT spelled, so it solves; the handler stops the board,
    // and tiles 2 and 3 land without a second solve.
    landAll();
    EXPECT_EQ(solved, 1);
}

TEST_F(LetterBoardTest, AStoppedBoardNeverSolvesAndTakesNoTaps) {
    make("CAT", "CATXYZQWERTY");
    for (int i = 1; i <= 3; ++i) tap(i);
    board.stop();
    landAll();
    EXPECT_EQ(solved, 0);
    EXPECT_FALSE(tap(3));
    EXPECT_EQ(board.tile(3).state, TileState::kUsedByPlayer);
}

TEST_F(LetterBoardTest, ABoardStartedOnTheAnswerIsSolvedAtOnce) {
    // Set up without make, so the tiles can be placed before start and solving does not stop the
    // board. Two tiles are enough for OX.
    board.reset("OX", [](int64_t) { return int64_t(1); });
    board.onSolved([this] { ++solved; });
    board.addTile('O');
    board.addTile('X');
    board.sendToWell(1, 1, TileState::kUsedByPlayer, true);
    board.sendToWell(2, 2, TileState::kUsedByComputer, true);
    EXPECT_FALSE(board.tile(1).inFlight);
    EXPECT_EQ(solved, 0) << "not in play yet";
    board.start();
    EXPECT_EQ(solved, 1);
}

// Told once, when the last of the tiles on their way has landed, and never for the answer.
TEST_F(LetterBoardTest, AFullWrongRowIsToldOnceWhenItsLastTileLands) {
    make("CAT", "CATXYZQWERTY");
    // C, A and X are tiles 1, 2 and 4. They fill wells 1 to 3 in this order, but land as C, X, A
    // to show that the last landing matters and not the last well.
    for (int index : {tileWith('C'), tileWith('A'), tileWith('X')}) tap(index);
    EXPECT_EQ(board.spelled(), "CAX");
    board.landed(tileWith('C', TileState::kUsedByPlayer));
    board.landed(tileWith('X', TileState::kUsedByPlayer));
    EXPECT_EQ(wrongRows, 0) << "the A is still on its way";
    board.landed(tileWith('A', TileState::kUsedByPlayer));
    EXPECT_EQ(wrongRows, 1);
    // The index must be taken while the tile is still the player's; after the tap it is back in
    // the rack state.
    const int x = tileWith('X', TileState::kUsedByPlayer);
    tap(x);
    board.landed(x);
    EXPECT_EQ(wrongRows, 1) << "a landing in the rack tells nothing";
    tap(tileWith('T'));
    landAll();
    EXPECT_EQ(solved, 1);
    EXPECT_EQ(wrongRows, 1);
}

TEST_F(LetterBoardTest, AWrongAnswerDoesNotSolveAndTheTrashTakesItBack) {
    make("CAT", "TACXYZQWERTY");
    for (int i = 1; i <= 3; ++i) tap(i);
    landAll();
    EXPECT_EQ(board.spelled(), "TAC");
    EXPECT_EQ(solved, 0);
    board.clearPlayerChosenTiles();
    EXPECT_EQ(board.spelled(), "___");
    EXPECT_EQ(count(TileState::kUnused), 12);
}

TEST_F(LetterBoardTest, RemovingLettersKeepsOneTilePerEmptyWellEvenForADoubledLetter) {
    // APPLE: the second and third letters are the same.
    make("APPLE", "PXAPQLPEZYPW");
    board.hideUselessTiles();
    std::string kept;
    for (const BoardTile& t : board.tiles()) {
        if (t.state == TileState::kUnused)
            kept += t.letter;
        else
            EXPECT_EQ(t.state, TileState::kRemovedByComputer);
    }
    std::sort(kept.begin(), kept.end());
    // Sorted, since the tiles come in index order. Both Ps stay, one for each of wells 2 and 3.
    EXPECT_EQ(kept, "AELPP");
    // The first tiles by index with each letter are the ones kept.
    EXPECT_EQ(board.tile(1).state, TileState::kUnused);
    EXPECT_EQ(board.tile(4).state, TileState::kUnused);
    EXPECT_EQ(board.tile(7).state, TileState::kRemovedByComputer);
    // A removed tile is inert.
    EXPECT_FALSE(tap(7));
    EXPECT_EQ(board.spelled(), "_____");
}

TEST_F(LetterBoardTest, RemovingLettersTakesBackThePlayersTilesAndSparesTheComputers) {
    make("APPLE", "PXAPQLPEZYPW");
    board.sendToWell(3, 1, TileState::kUsedByComputer, true);  // A in well 1
    tap(2);                                                    // X into well 2
    board.hideUselessTiles();
    EXPECT_EQ(board.spelled(), "A____");
    EXPECT_EQ(board.tile(3).state, TileState::kUsedByComputer);
    EXPECT_EQ(board.tile(2).state, TileState::kRemovedByComputer);
    // With the A fixed in well 1, the open wells need P, P, L and E.
    EXPECT_EQ(count(TileState::kUnused), 4);
}

TEST_F(LetterBoardTest, RevealingTakesBackThePlacedLettersAndPlacesOneFixedTile) {
    make("HORSE", "HORSEXYZQWPT");
    for (int i = 1; i <= 3; ++i) tap(i);
    landAll();
    ASSERT_EQ(board.spelled(), "HOR__");
    EXPECT_TRUE(board.placeOneRandomCorrectTile());
    EXPECT_EQ(count(TileState::kUsedByComputer), 1);
    // The H, O and R went back first, so the one letter left on the board is the revealed one.
    EXPECT_EQ(count(TileState::kUsedByPlayer), 0);
    int letters = 0;
    // The well is picked at random, so the letter is checked against HORSE at its own place.
    for (size_t i = 0; i < 5; ++i) {
        if (board.spelled()[i] == '_') continue;
        ++letters;
        EXPECT_EQ(board.spelled()[i], std::string("HORSE")[i]);
    }
    EXPECT_EQ(letters, 1);
    // Landed first, so that the refused tap below is due to the tile's state and not to its
    // flight.
    landAll();
    const int fixed = tileWith(board.spelled()[board.spelled().find_first_not_of('_')],
                               TileState::kUsedByComputer);
    EXPECT_FALSE(tap(fixed)) << "a computer's tile is fixed";
}

TEST_F(LetterBoardTest, ARevealedRepeatedLetterGoesToTheLeftmostEmptyWellWithIt) {
    // Only the Ps of APPLE are left to reveal: the first goes to well 2, the next to well 3.
    make("APPLE", "APPLEXYZQWRT");
    // Tiles 1, 4 and 5 go to the wells of the same number at once, leaving tiles 2 and 3, both P.
    board.sendToWell(1, 1, TileState::kUsedByComputer, true);
    board.sendToWell(4, 4, TileState::kUsedByComputer, true);
    board.sendToWell(5, 5, TileState::kUsedByComputer, true);
    ASSERT_TRUE(board.placeOneRandomCorrectTile());
    EXPECT_EQ(board.spelled(), "AP_LE");
    ASSERT_TRUE(board.placeOneRandomCorrectTile());
    EXPECT_EQ(board.spelled(), "APPLE");
    EXPECT_EQ(solved, 0);
    landAll();
    EXPECT_EQ(solved, 1) << "the revealed last letter solves when its flight ends";
    // With every well the computer's, a further reveal finds nothing to do.
    EXPECT_FALSE(board.placeOneRandomCorrectTile());
}

TEST_F(LetterBoardTest, TypingFindsTheFirstRackTileWithTheLetterAndBackspaceTheLatest) {
    make("CAT", "XAXCATQWERTY");
    EXPECT_EQ(board.tileForLetter('A'), 2);
    tap(2);
    EXPECT_EQ(board.tileForLetter('C'), 4);
    tap(4);
    EXPECT_EQ(board.tileForLetter('Z'), 0) << "no such tile";
    EXPECT_EQ(board.tileForBackspace(), 0) << "the latest is still on its way";
    landAll();
    // Tile 4 was tapped after tile 2, so it goes back first.
    EXPECT_EQ(board.tileForBackspace(), 4);
    tap(4);
    EXPECT_EQ(board.spelled(), "A__");
    // The tile flying home cannot be typed again until it lands.
    EXPECT_EQ(board.tileForLetter('C'), 0);
    board.landed(4);
    EXPECT_EQ(board.tileForLetter('C'), 4);
    board.stop();
    // The T lies in the rack and the A in its well, so only the stop explains the two zeros.
    EXPECT_EQ(board.tileForLetter('T'), 0);
    EXPECT_EQ(board.tileForBackspace(), 0);
}

// Tiles as saved: a letter per tile, in the rack (U), placed by the player (P, with its well) or
// the computer (C), or removed (R).
std::vector<BoardTile> savedTiles(const std::vector<std::tuple<char, char, int>>& list) {
    std::vector<BoardTile> tiles;
    for (auto [letter, kind, well] : list) {
        BoardTile t;
        t.index = int(tiles.size()) + 1;
        t.letter = letter;
        // A kind other than P, C or R is read as in the rack.
        t.state = kind == 'P'   ? TileState::kUsedByPlayer
                  : kind == 'C' ? TileState::kUsedByComputer
                  : kind == 'R' ? TileState::kRemovedByComputer
                                : TileState::kUnused;
        t.whereUsed = well;
        tiles.push_back(t);
    }
    return tiles;
}

// The saved row, the tiles and the answer must agree: the row is as long as the answer, each
// letter in it is on exactly one tile placed in that well, a placed tile has a well in range, and
// the tiles not removed can still spell the answer. A wrong letter is allowed only from the
// player, since a computer's tile takes no tap and could not be sent back.
TEST(LetterBoardRestore, OnlyABoardThatFitsItsAnswerIsRestored) {
    struct Case {
        const char* spelled;
        std::vector<std::tuple<char, char, int>> tiles;
        bool fits;
        const char* why;
    };
    const Case cases[] = {
        {"___", {{'C', 'U', -1}, {'A', 'U', -1}, {'T', 'U', -1}}, true, "all in the rack"},
        {"C_T", {{'C', 'P', 1}, {'A', 'U', -1}, {'T', 'C', 3}}, true, "placed by both"},
        {"X__",
         {{'X', 'P', 1}, {'C', 'U', -1}, {'A', 'U', -1}, {'T', 'U', -1}},
         true,
         "a wrong letter of the player's"},
        {"____", {{'C', 'U', -1}, {'A', 'U', -1}, {'T', 'U', -1}}, false, "another length"},
        {"C__", {{'C', 'U', -1}, {'A', 'U', -1}, {'T', 'U', -1}}, false, "a letter on no tile"},
        {"C__",
         {{'C', 'P', 1}, {'C', 'P', 1}, {'A', 'U', -1}, {'T', 'U', -1}},
         false,
         "two tiles in one well"},
        {"A__", {{'C', 'P', 1}, {'A', 'U', -1}, {'T', 'U', -1}}, false, "the well shows another"},
        {"X__",
         {{'X', 'C', 1}, {'C', 'U', -1}, {'A', 'U', -1}, {'T', 'U', -1}},
         false,
         "a wrong letter of the computer's"},
        {"___", {{'C', 'P', -1}, {'A', 'U', -1}, {'T', 'U', -1}}, false, "placed in no well"},
        {"___", {{'C', 'U', 2}, {'A', 'U', -1}, {'T', 'U', -1}}, false, "in the rack and a well"},
        {"___", {{'C', 'U', -1}, {'A', 'U', -1}, {'T', 'R', -1}}, false, "the T removed"},
        {"___", {{'C', 'P', 9}, {'A', 'U', -1}, {'T', 'U', -1}}, false, "a well past the end"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LetterBoard::restorable("CAT", c.spelled, savedTiles(c.tiles)), c.fits) << c.why;
}

}  // namespace
