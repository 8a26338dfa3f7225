// The letter board: a row of answer wells and a rack of twelve letter tiles holding the answer's
// letters and random decoys. A tapped rack tile flies into the leftmost empty well, a tapped placed
// tile flies back; when a flight ends with the wells spelling the answer the puzzle is solved. Also
// the two hints that act on tiles, and small display pieces that other screens share: the coin
// stack icon, the scratch meter and the photo credit line.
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

namespace game {

class App;
class GameplayUtils;
struct Thing;

constexpr int TILE_STATE_UNUSED = 0;
constexpr int TILE_STATE_USED_BY_PLAYER = 1;
constexpr int TILE_STATE_USED_BY_COMPUTER = 2;
constexpr int TILE_STATE_REMOVED_BY_COMPUTER = 3;
constexpr int TILE_STATE_TEMPORARY_KEEP = 4;  // only inside the remove-letters hint
constexpr int NUM_TILES_PER_ROW = 6;

// The text with the character at a 1-based position replaced; a position outside the text
// changes nothing.
std::string replace_char(const std::string& text, int position, char character);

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
    int state = TILE_STATE_UNUSED;
    int whereUsed = -1;  // the well that holds it, or -1
    std::shared_ptr<eng::Image> buttonFrame;
    std::shared_ptr<eng::Text> letter_obj;

    void sendToWell(int well, int newState, bool immediately);
    void returnToOriginalPosition();
    // Detaches the touch listener and takes the tile and its parts off the screen.
    void destroy();

    // Whether a tap would act now: the board is in play, the tile is at rest and the player may
    // move it.
    bool takesTaps() const;
    // What a finger does, by phase; also the path of a typed key.
    void press();
    void release();

    // The order in which the player placed it (higher: later), for the backspace key.
    uint64_t placedOrder = 0;

  private:
    GameplayUtils& board_;
    eng::Scope& scope_;
    bool pressed_ = false;

    bool handleTouch(const eng::TouchEvent& event);
    void animate(const eng::TweenProps& props, std::function<void()> onComplete);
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

    // The board of the puzzle on the question screen.
    std::string current_user_answer;  // one character per well: its letter or "_"
    std::vector<eng::ObjectPtr> disobj_answered_letter_wells;  // well 1 leftmost
    std::vector<std::shared_ptr<Tile>> disobj_tiles;           // by tile index
    bool inPlay = false;

    // Resets the board for the answer of the current thing and fills the letter pool. The tile
    // list is filled by the caller afterwards. `wrong` runs when a landing fills the last empty
    // well and the row is not the answer.
    void initialize(std::vector<eng::ObjectPtr> wells, std::vector<std::shared_ptr<Tile>> tiles,
                    FinishCallback finish, FinishCallback wrong = {});
    // A letter drawn from the pool and taken out of it.
    std::string getRandomLetterForTile(int tileIndex);
    std::shared_ptr<Tile> makeTile(eng::Scope& scope, eng::Group& group, int index,
                                   const std::string& letter, float size, float x, float y);

    // A board restored with the answer complete is solved at once.
    void start() {
        inPlay = true;
        checkAnswer();
    }
    void stop() { inPlay = false; }
    // Whether the wells spell the answer, from the moment the last tile leaves for its well.
    bool spellsAnswer() const { return !answer_.empty() && current_user_answer == answer_; }

    void clearPlayerChosenTiles();
    void hideUnusedTiles();
    // The reveal-a-letter hint. False when no empty well is left to fill (every well already holds
    // a tile placed by the computer); nothing then changes.
    bool placeOneRandomCorrectTile();
    // The remove-letters hint.
    void hideUselessTiles();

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

    const std::string& answer() const { return answer_; }
    // The letters still in the pool, for tests of the draw.
    const std::vector<char>& letterPool() const { return pool_; }

  private:
    friend class Tile;
    friend class CoinStackIcon;
    friend class ScratchMeter;

    App& app_;
    std::string answer_;
    std::vector<char> pool_;
    FinishCallback finish_;
    FinishCallback wrong_;
    uint64_t placements_ = 0;

    void checkAnswer();
    void tileLanded();
    void returnPlayerTiles();
    // The 1-based position of the leftmost empty well, or 0.
    int leftmostEmptyWell() const;
    // Scales an object to 1.2 and back, under two names of the scope.
    void popObject(eng::Scope& scope, const eng::ObjectPtr& obj, const std::string& growKey,
                   const std::string& shrinkKey);
    std::shared_ptr<eng::Image> image(const std::string& path, float width, float height);
    void playSound(const std::string& name, bool force = false);
    void setTouchFocus(const eng::ObjectPtr& obj);
};

}  // namespace game
