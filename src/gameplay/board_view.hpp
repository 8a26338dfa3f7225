// The letter board on screen: the answer wells and the rack's tile views over the board's rules
// (letter_board). The question screen owns one for the puzzle it shows.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display.hpp"
#include "engine/scope.hpp"
#include "gameplay/letter_board.hpp"
#include "gameplay/tile_view.hpp"

namespace game {

class UtilsRandom;
class Widgets;

class BoardView {
  public:
    using FinishCallback = std::function<void()>;

    BoardView(Widgets& widgets, UtilsRandom& random);

    // The board's rules and its views.
    LetterBoard& model() { return model_; }
    const LetterBoard& model() const { return model_; }
    const std::vector<eng::ObjectPtr>& wells() const { return wells_; }         // well 1 leftmost
    const std::vector<std::shared_ptr<Tile>>& tiles() const { return tiles_; }  // by tile index

    // Resets the board for the answer and fills the letter pool; no tiles yet. `wrong` runs when
    // a landing fills the last empty well and the row is not the answer.
    void initialize(const std::string& answer, std::vector<eng::ObjectPtr> wells,
                    FinishCallback finish, FinishCallback wrong = {});
    // A letter drawn from the pool and taken out of it.
    std::string getRandomLetterForTile();
    // The next tile, in the board and in the group; its flights run in the scope.
    std::shared_ptr<Tile> makeTile(eng::Scope& scope, eng::Group& group, const std::string& letter,
                                   float size, float x, float y);
    // Takes every tile view off the screen and the board out of play.
    void clear();

    void hideUnusedTiles();
    // The remove-letters hint; the removed tiles are hidden.
    void hideUselessTiles();
    // A restored tile the computer had removed.
    void removeTile(int index);

    // A typed letter taps the first rack tile that carries it, backspace the player's latest
    // placement still in a well. False when nothing was tapped.
    bool typeLetter(char letter);
    bool typeBackspace();

  private:
    friend class Tile;

    Widgets& widgets_;
    UtilsRandom& random_;
    LetterBoard model_;
    std::vector<eng::ObjectPtr> wells_;
    std::vector<std::shared_ptr<Tile>> tiles_;

    // Presses and releases a tile as a finger would; false for no tile.
    bool tapTile(int index);
};

}  // namespace game
