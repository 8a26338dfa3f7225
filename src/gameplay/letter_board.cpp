/*
 * Holds the rules of the letter puzzle: which letter sits in which well, which tile may move and
 * when the row is complete. reset fills a letter pool, the caller turns it into tiles with
 * drawLetter and addTile, and start opens play. Moves go through sendToWell and returnToRack,
 * which change the tile and spelled_ together at takeoff and then tell the flight listener; landed
 * ends the flight and judges the row. Both hints first send the player's tiles back to the rack.
 */
#include "gameplay/letter_board.hpp"

#include <map>
#include <utility>

namespace game {

namespace {

constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

}  // namespace

std::string replaceChar(const std::string& text, int position, char character) {
    // Position 0 has to be refused here: it would pass the size test and then index before the
    // text.
    if (position < 1 || size_t(position) > text.size()) return text;
    std::string out = text;
    out[size_t(position) - 1] = character;
    return out;
}

void LetterBoard::reset(const std::string& answer, Random random) {
    answer_ = answer;
    spelled_ = std::string(answer.size(), '_');
    random_ = std::move(random);
    tiles_.clear();
    inPlay_ = false;
    placements_ = 0;
    pool_.assign(answer.begin(), answer.end());
    // An answer of 5 letters gets 7 decoys, one of 12 or more gets none. random_ must be stored
    // before this loop, which draws from it.
    for (int i = int(answer.size()); i < kNumTiles; ++i)
        pool_.push_back(kAlphabet[random_(26) - 1]);
}

char LetterBoard::drawLetter() {
    if (pool_.empty()) return kAlphabet[random_(26) - 1];
    // random_ counts from 1, so a pool of 12 gives indices 0 to 11. Erasing the letter makes each
    // pool entry come out once, so twelve draws from a pool of twelve deal out the whole answer.
    size_t at = size_t(random_(int64_t(pool_.size())) - 1);
    char letter = pool_[at];
    pool_.erase(pool_.begin() + long(at));
    return letter;
}

const BoardTile& LetterBoard::addTile(char letter) {
    BoardTile tile;
    // The index is the tile's place in tiles_ plus one, which at() and tile() rely on. The
    // returned reference may dangle after the next addTile, when the vector can move.
    tile.index = int(tiles_.size()) + 1;
    tile.letter = letter;
    tiles_.push_back(tile);
    return tiles_.back();
}

void LetterBoard::start() {
    inPlay_ = true;
    checkAnswer();
}

bool LetterBoard::takesTaps(int index) const {
    if (!inPlay_ || !valid(index)) return false;
    const BoardTile& t = tile(index);
    return !t.inFlight && t.state != TileState::kUsedByComputer &&
           t.state != TileState::kRemovedByComputer;
}

bool LetterBoard::tap(int index) {
    if (!valid(index)) return false;
    BoardTile& t = at(index);
    if (t.state == TileState::kUnused) {
        int well = leftmostEmptyWell();
        if (well == 0) return false;
        t.placedOrder = ++placements_;
        sendToWell(index, well, TileState::kUsedByPlayer, false);
        return true;
    }
    if (t.state == TileState::kUsedByPlayer) {
        returnToRack(index);
        return true;
    }
    return false;
}

void LetterBoard::sendToWell(int index, int well, TileState state, bool immediately) {
    if (!valid(index) || well < 1 || size_t(well) > answer_.size()) return;
    BoardTile& t = at(index);
    t.state = state;
    // The well counts as taken from takeoff, so a second tap during the flight goes to the next
    // empty well. The fields are set before flight_ runs, so the listener sees the tile's new
    // place.
    spelled_ = replaceChar(spelled_, well, t.letter);
    t.whereUsed = well;
    t.inFlight = !immediately;
    if (flight_) flight_(t, immediately);
}

void LetterBoard::returnToRack(int index) {
    if (!valid(index)) return;
    BoardTile& t = at(index);
    t.state = TileState::kUnused;
    spelled_ = replaceChar(spelled_, t.whereUsed, '_');
    t.whereUsed = -1;
    t.inFlight = true;
    if (flight_) flight_(t, false);
}

void LetterBoard::landed(int index) {
    if (!valid(index)) return;
    BoardTile& t = at(index);
    t.inFlight = false;
    if (t.whereUsed < 1) return;
    checkAnswer();
    // The solved_ handler has to call stop(): with inPlay_ still true, a correct full row would go
    // on to wrongRow_.
    if (!inPlay_ || !wrongRow_ || leftmostEmptyWell() != 0) return;
    // A full wrong row is told once, when the last tile on its way to a well has landed.
    for (const BoardTile& other : tiles_) {
        if (other.whereUsed > 0 && other.inFlight) return;
    }
    wrongRow_();
}

void LetterBoard::remove(int index) {
    if (valid(index)) at(index).state = TileState::kRemovedByComputer;
}

void LetterBoard::checkAnswer() {
    if (inPlay_ && spelled_ == answer_ && solved_) solved_();
}

int LetterBoard::leftmostEmptyWell() const {
    size_t at = spelled_.find('_');
    return at == std::string::npos ? 0 : int(at) + 1;
}

void LetterBoard::returnPlayerTiles() {
    for (const BoardTile& t : tiles_) {
        if (t.state == TileState::kUsedByPlayer) returnToRack(t.index);
    }
}

void LetterBoard::clearPlayerChosenTiles() {
    returnPlayerTiles();
}

int LetterBoard::wellFor(const BoardTile& t) const {
    // With the answer LEVEL and the wells L____, an L tile gets well 5.
    for (size_t i = 0; i < spelled_.size(); ++i) {
        if (spelled_[i] == '_' && answer_[i] == t.letter) return int(i) + 1;
    }
    return 0;
}

bool LetterBoard::placeOneRandomCorrectTile() {
    returnPlayerTiles();
    // Known to end before the walk starts: some rack tile fills some well.
    bool possible = false;
    for (const BoardTile& t : tiles_) {
        if (t.state == TileState::kUnused && wellFor(t) > 0) possible = true;
    }
    if (!possible) return false;
    for (;;) {
        for (const BoardTile& t : tiles_) {
            // Each rack tile is tried with a chance of one in three, and the passes repeat until a
            // tile that fits an empty well is sent.
            if (t.state != TileState::kUnused || random_(3) != 1) continue;
            if (int well = wellFor(t)) {
                sendToWell(t.index, well, TileState::kUsedByComputer, false);
                return true;
            }
        }
    }
}

void LetterBoard::hideUselessTiles() {
    returnPlayerTiles();
    for (size_t i = 0; i < spelled_.size(); ++i) {
        if (spelled_[i] != '_') continue;
        // Marking the kept tile takes it out of the search, so two empty E wells keep two E tiles.
        // The last loop then removes what is still unused and turns the marks back to kUnused.
        for (BoardTile& t : tiles_) {
            if (t.state == TileState::kUnused && t.letter == answer_[i]) {
                t.state = TileState::kTemporaryKeep;
                break;
            }
        }
    }
    for (BoardTile& t : tiles_) {
        if (t.state == TileState::kUnused)
            t.state = TileState::kRemovedByComputer;
        else if (t.state == TileState::kTemporaryKeep)
            t.state = TileState::kUnused;
    }
}

int LetterBoard::tileForLetter(char letter) const {
    for (const BoardTile& t : tiles_) {
        if (t.state != TileState::kUnused || t.letter != letter) continue;
        return takesTaps(t.index) ? t.index : 0;
    }
    return 0;
}

int LetterBoard::tileForBackspace() const {
    const BoardTile* latest = nullptr;
    for (const BoardTile& t : tiles_) {
        // sendToWell alone leaves placedOrder untouched, so orders can be equal; the tile with the
        // lowest index then wins.
        if (t.state == TileState::kUsedByPlayer && (!latest || t.placedOrder > latest->placedOrder))
            latest = &t;
    }
    return latest && takesTaps(latest->index) ? latest->index : 0;
}

bool LetterBoard::restorable(const std::string& answer, const std::string& spelled,
                             const std::vector<BoardTile>& tiles) {
    if (spelled.size() != answer.size()) return false;
    std::vector<int> tilesInWell(answer.size(), 0);
    std::map<char, int> rackLetters;
    for (const BoardTile& tile : tiles) {
        const TileState state = tile.state;
        const bool inWell =
            state == TileState::kUsedByPlayer || state == TileState::kUsedByComputer;
        if (inWell != (tile.whereUsed > 0)) return false;
        if (state == TileState::kUnused) ++rackLetters[tile.letter];
        if (!inWell) continue;
        const size_t at = size_t(tile.whereUsed) - 1;
        if (at >= answer.size() || spelled[at] != tile.letter) return false;
        if (state == TileState::kUsedByComputer && answer[at] != tile.letter) return false;
        ++tilesInWell[at];
    }
    // Every letter spelled sits on one tile, and the rack (with the player's tiles back in it)
    // can still spell what is missing.
    for (size_t i = 0; i < spelled.size(); ++i) {
        if (spelled[i] == '_' ? tilesInWell[i] != 0 : tilesInWell[i] != 1) return false;
    }
    for (const BoardTile& tile : tiles) {
        if (tile.state == TileState::kUsedByPlayer) ++rackLetters[tile.letter];
    }
    for (size_t i = 0; i < answer.size(); ++i) {
        bool fixed = false;
        for (const BoardTile& tile : tiles) {
            if (tile.state == TileState::kUsedByComputer && size_t(tile.whereUsed) == i + 1)
                fixed = true;
        }
        // Wells filled by the computer need no rack letter; each other well takes one. For BOOK
        // with B fixed and a single O in the rack, the second O brings the count from 0 to -1 and
        // the board is refused.
        if (!fixed && --rackLetters[answer[i]] < 0) return false;
    }
    return true;
}

}  // namespace game
