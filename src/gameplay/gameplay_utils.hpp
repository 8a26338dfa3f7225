// The letter board on screen: the answer wells and the rack's tile views over the board's rules
// (letter_board). Also what other screens share of the game's display: the coin stack icon, the
// scratch meter, the press handler of image buttons and the photo credit line.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display.hpp"
#include "engine/scope.hpp"
#include "engine/timer.hpp"
#include "engine/transition.hpp"
#include "gameplay/coin_stack_icon.hpp"
#include "gameplay/letter_board.hpp"
#include "gameplay/scratch_meter.hpp"
#include "gameplay/tile_view.hpp"

namespace game {

class App;
struct Thing;

class GameplayUtils {
  public:
    using FinishCallback = std::function<void()>;

    explicit GameplayUtils(App& app);

    // The board of the puzzle on the question screen: its rules and its views.
    LetterBoard& model() { return model_; }
    const LetterBoard& model() const { return model_; }
    std::vector<eng::ObjectPtr> disobj_answered_letter_wells;  // well 1 leftmost
    std::vector<std::shared_ptr<Tile>> disobj_tiles;           // by tile index

    // Resets the board for the answer of the current thing and fills the letter pool; no tiles
    // yet. `wrong` runs when a landing fills the last empty well and the row is not the answer.
    void initialize(std::vector<eng::ObjectPtr> wells, FinishCallback finish,
                    FinishCallback wrong = {});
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

    std::shared_ptr<CoinStackIcon> makeCoinStackIcon(eng::Group& group, const std::string& amount,
                                                     std::function<void()> tap);
    std::shared_ptr<ScratchMeter> makeScratchMeter(eng::Group& group);
    // The touch pattern of image buttons: finger down plays snd_button, takes the touch focus and
    // tints the look grey; finger up plays snd_release, lets go, restores the look and acts.
    // While `enabled` says no, touches pass through.
    void attachPressHandler(const eng::ObjectPtr& target, std::shared_ptr<eng::Image> look,
                            std::function<bool()> enabled, std::function<void()> action);
    std::string getCopyrightString(const Thing& thing);

  private:
    friend class Tile;
    friend class CoinStackIcon;
    friend class ScratchMeter;

    App& app_;
    LetterBoard model_;

    // Presses and releases a tile as a finger would; false for no tile.
    bool tapTile(int index);
    // Scales an object to 1.2 and back, under two names of the scope.
    void popObject(eng::Scope& scope, const eng::ObjectPtr& obj, const std::string& growKey,
                   const std::string& shrinkKey);
    std::shared_ptr<eng::Image> image(const std::string& path, float width, float height);
    void playSound(const std::string& name, bool force = false);
    void setTouchFocus(const eng::ObjectPtr& obj);
};

}  // namespace game
