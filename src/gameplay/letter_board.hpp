// The letter board as rules alone: the answer, its wells, twelve tiles holding the answer's letters
// and random decoys, placing and returning tiles, the two hints that act on tiles and the answer
// check. It knows nothing of the screen: whoever shows it is told when a tile starts a flight and
// tells the board when the flight ends.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace game {

// The numbers are those of the saved puzzle in play.
enum class TileState {
    kUnused = 0,
    kUsedByPlayer = 1,
    kUsedByComputer = 2,
    kRemovedByComputer = 3,
    kTemporaryKeep = 4,  // only inside the remove-letters hint
};

constexpr int kTilesPerRow = 6;
constexpr int kNumTiles = 2 * kTilesPerRow;

struct BoardTile {
    int index = 0;  // 1-12: 1-6 the upper rack row, 7-12 the lower
    char letter = 'A';
    TileState state = TileState::kUnused;
    int whereUsed = -1;        // the well that holds it, or -1
    bool inFlight = false;     // on its way to a well or back to the rack
    uint64_t placedOrder = 0;  // the order of the player's placements (higher: later)
};

// The text with the character at a 1-based position replaced; a position outside the text
// changes nothing.
std::string replaceChar(const std::string& text, int position, char character);

class LetterBoard {
  public:
    // A whole number from 1 to n.
    using Random = std::function<int64_t(int64_t n)>;
    // A tile leaves for its well (whereUsed > 0) or its place in the rack; immediately: it is
    // there now and no landing follows.
    using FlightFn = std::function<void(const BoardTile& tile, bool immediately)>;

    // An empty board; reset() gives it an answer.
    LetterBoard() = default;

    // The answer's wells empty, no tiles, out of play, and the letter pool filled: the answer's
    // letters and random decoys up to twelve.
    void reset(const std::string& answer, Random random);
    void onFlight(FlightFn fn) { flight_ = std::move(fn); }
    // `solved` runs when the wells spell the answer at a landing (or at start); `wrongRow` when a
    // landing leaves every well full, nothing else on its way there, and the row is not the answer.
    void onSolved(std::function<void()> fn) { solved_ = std::move(fn); }
    void onWrongRow(std::function<void()> fn) { wrongRow_ = std::move(fn); }

    // A letter drawn from the pool and taken out of it; an empty pool still gives one.
    char drawLetter();
    // The next tile, in the rack.
    const BoardTile& addTile(char letter);

    // A board restored with the answer complete is solved at once.
    void start();
    void stop() { inPlay_ = false; }
    bool inPlay() const { return inPlay_; }

    // Whether a tap on the tile would act now: in play, at rest, and the player's to move.
    bool takesTaps(int index) const;
    // What a finished tap does: a rack tile flies to the leftmost empty well, a player's tile
    // back to the rack. False when nothing moved (a full row, a tile not the player's).
    bool tap(int index);
    void sendToWell(int index, int well, TileState state, bool immediately);
    void returnToRack(int index);
    // The flight of the tile has ended.
    void landed(int index);
    // Taken out of play by the computer: a tile restored as removed.
    void remove(int index);

    void clearPlayerChosenTiles();
    // The reveal-a-letter hint. False when no empty well is left to fill (every well already holds
    // a tile placed by the computer); nothing then changes.
    bool placeOneRandomCorrectTile();
    // The remove-letters hint: one rack tile kept for each empty well, the rest removed.
    void hideUselessTiles();

    // The rack tile a typed letter taps (the first that carries it), or the player's latest
    // placement still in a well for backspace; 0 when none would act.
    int tileForLetter(char letter) const;
    int tileForBackspace() const;

    // Whether saved tiles and wells fit the answer well enough to be restored: each spelled
    // letter on one tile in its well, the computer's tiles right, and the rack (with the
    // player's tiles back in it) still able to spell what is missing.
    static bool restorable(const std::string& answer, const std::string& spelled,
                           const std::vector<BoardTile>& tiles);

    const std::string& answer() const { return answer_; }
    // One character per well: its letter or "_".
    const std::string& spelled() const { return spelled_; }
    void setSpelled(const std::string& spelled) { spelled_ = spelled; }
    // Whether the wells spell the answer, from the moment the last tile leaves for its well.
    bool spellsAnswer() const { return !answer_.empty() && spelled_ == answer_; }
    const std::vector<BoardTile>& tiles() const { return tiles_; }
    const BoardTile& tile(int index) const { return tiles_.at(size_t(index) - 1); }
    // The letters still in the pool, for tests of the draw.
    const std::vector<char>& letterPool() const { return pool_; }

  private:
    std::string answer_;
    std::string spelled_;
    std::vector<char> pool_;
    std::vector<BoardTile> tiles_;
    Random random_;
    bool inPlay_ = false;
    uint64_t placements_ = 0;
    FlightFn flight_;
    std::function<void()> solved_, wrongRow_;

    BoardTile& at(int index) { return tiles_.at(size_t(index) - 1); }
    bool valid(int index) const { return index >= 1 && size_t(index) <= tiles_.size(); }
    void checkAnswer();
    void returnPlayerTiles();
    // The 1-based position of the leftmost empty well, or 0.
    int leftmostEmptyWell() const;
    // The empty well whose answer letter the tile carries, or 0.
    int wellFor(const BoardTile& tile) const;
};

}  // namespace game
