// A letter tile of the rack as the player sees it: its face and letter, a finger's press and
// release, and the flights the board sends it on, whose ends it reports back to the board.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/display.hpp"
#include "engine/scope.hpp"
#include "gameplay/letter_board.hpp"

namespace game {

class BoardView;

class Tile : public eng::Group {
  public:
    static constexpr double kFlightMs = 250;
    // A 43-unit tile shrinks to fit a 33-unit well.
    static constexpr float kScaleInWell = 33.0f / 43.0f;

    // Its flights run in the scope of the screen that shows it.
    Tile(BoardView& board, eng::Scope& scope, int index, std::string letter);

    int index;           // 1-12: 1-6 the upper rack row, 7-12 the lower
    std::string letter;  // one upper-case letter
    float origX = 0, origY = 0;
    std::shared_ptr<eng::Image> buttonFrame;
    std::shared_ptr<eng::Text> letterText;

    // The tile in the board's rules.
    const BoardTile& model() const;
    void sendToWell(int well, TileState state, bool immediately);
    // Detaches the touch listener and takes the tile and its parts off the screen.
    void destroy();

    // Whether a tap would act now: the board is in play, the tile is at rest and the player may
    // move it.
    bool takesTaps() const;
    // What a finger does, by phase; also the path of a typed key.
    void press();
    void release();
    // Moves the view where the board has just sent the tile.
    void fly(const BoardTile& tile, bool immediately);

  private:
    BoardView& board_;
    eng::Scope& scope_;
    bool pressed_ = false;

    bool handleTouch(const eng::TouchEvent& event);
    // A flight, whose end the board is told of.
    void animate(const eng::TweenProps& props);
};

}  // namespace game
