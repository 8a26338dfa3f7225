// The letter board on screen: the answer wells and the rack's tile views over the board's rules
// (letter_board). A tapped rack tile flies into the leftmost empty well, a tapped placed tile flies
// back. Also small display pieces that other screens share: the coin stack icon, the scratch meter
// and the photo credit line.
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
#include "gameplay/letter_board.hpp"

namespace game {

class App;
class GameplayUtils;
struct Thing;

class Tile : public eng::Group {
  public:
    static constexpr double kFlightMs = 250;
    // A 43-unit tile shrinks to fit a 33-unit well.
    static constexpr float kScaleInWell = 33.0f / 43.0f;

    // Its flights run in the scope of the screen that shows it.
    Tile(GameplayUtils& board, eng::Scope& scope, int index, std::string letter);

    int index;           // 1-12: 1-6 the upper rack row, 7-12 the lower
    std::string letter;  // one upper-case letter
    float origX = 0, origY = 0;
    std::shared_ptr<eng::Image> buttonFrame;
    std::shared_ptr<eng::Text> letter_obj;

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
    GameplayUtils& board_;
    eng::Scope& scope_;
    bool pressed_ = false;

    bool handleTouch(const eng::TouchEvent& event);
    // A flight, whose end the board is told of.
    void animate(const eng::TweenProps& props);
};

class CoinStackIcon : public eng::Group {
  public:
    static constexpr double kPopMs = 150;
    static constexpr float kPopScale = 1.2f;
    static constexpr float kWidth = 75, kHeight = 30;
    // What a screen leaves free for the icon, so that its pop stays on screen.
    static constexpr float kPoppedWidth = kWidth * kPopScale;

    CoinStackIcon(GameplayUtils& board, const std::string& amount,
                  std::function<void()> touchCallback);

    std::string coins;      // the amount it was made with
    std::string coinValue;  // the amount shown now
    std::function<void()> touchCallback;
    std::shared_ptr<eng::Image> base;
    std::shared_ptr<eng::Image> coin;
    std::shared_ptr<eng::Text> amountText;

    const std::string& getCoinAmountDisplayed() const { return coinValue; }
    // Shows the amount and pops the icon, in the scope of the screen that asks.
    void updateCoinAmount(const std::string& amount, eng::Scope& scope);
    void destroy();

  private:
    GameplayUtils& board_;

    // Shrinks the amount until it fits between the coin and the base's right end.
    void fitAmount();
};

class ScratchMeter : public eng::Group {
  public:
    static constexpr float kWidth = 206.5f, kHeight = 25;

    explicit ScratchMeter(GameplayUtils& board);

    double percent = 100;
    std::shared_ptr<eng::Image> bar;
    std::shared_ptr<eng::Image> frame;
    // The bar is seen through a window that slides left as the percentage falls; null when the
    // mask picture is missing, and the bar then shows whole.
    std::shared_ptr<eng::Group> maskedBar;

    // The window's horizontal offset for a percentage: 0 at 100 (the whole bar), -202 at 50 (an
    // empty bar), -404 at 0.
    static float maskOffsetFor(double percent);
    float maskX() const { return maskX_; }

    void setPercentage(double p);
    void pop(eng::Scope& scope);
    void destroy();

  private:
    GameplayUtils& board_;
    float maskX_ = 0;
    float windowWidth_ = 0, windowHeight_ = 0;
};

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
