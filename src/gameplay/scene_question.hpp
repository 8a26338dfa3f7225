// The question screen, where the game is played: one puzzle of the current pack, its photo under a
// cover of splotches that the player rubs away (but only half of it), the scratch meter, the
// answer wells and the letter rack, a hint button and the player's coins. The less is scratched
// before the answer is complete, the more the puzzle pays. An unfinished puzzle is saved and comes
// back as it was.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.hpp"
#include "engine/input.hpp"
#include "engine/json.hpp"
#include "engine/scene.hpp"
#include "engine/scope.hpp"
#include "gameplay/board_view.hpp"
#include "gameplay/question_cover.hpp"
#include "gameplay/question_finish.hpp"
#include "gameplay/question_hints.hpp"
#include "gameplay/question_layout.hpp"
#include "gameplay/question_tips.hpp"

namespace eng {
class Engine;
class SceneManager;
enum class AppEvent;
}  // namespace eng

namespace game {

class Button;
class Buttons;
class CoinStackIcon;
class GrowingPopup;
class HintsPopup;
class HintsPopupGroup;
class Log;
class Popups;
class Progress;
class ScratchMeter;
class Settings;
class Sounds;
class SuccessOverlay;
class Toast;
class Pulses;
class UtilsRandom;
class Widgets;
struct CurrentPuzzle;
struct Pack;
struct QuestionInPlay;
struct ScreenMetrics;
struct Thing;

// What the question screen asks of the reward modules and the adverts, which sit beside gameplay.
struct QuestionRewards {
    // A visit's gift for coming back: the coins credited now (0 for none); the screen tells of
    // them a moment later.
    std::function<int64_t()> claimReturnGift;
    // After a solve: an advert, or the rating question, may take its turn.
    std::function<void()> afterSolve;
    // Opens the coin shop in the group; onClose runs as it starts to close.
    std::function<std::shared_ptr<GrowingPopup>(eng::Group* parent, std::function<void()> onClose)>
        openCoinShop;
};

// What the question screen works with; the composition root hands it over.
struct QuestionModules {
    eng::Engine& engine;
    const ScreenMetrics& screen;
    CurrentPuzzle& current;
    Progress& progress;
    Settings& settings;
    Sounds& sounds;
    Toast& toast;
    Pulses& pulses;
    UtilsRandom& random;
    Popups& popups;
    Buttons& buttons;
    Widgets& widgets;
    Log& log;
    HintsPopup& hintsPopup;
    SuccessOverlay& successOverlay;
    QuestionRewards rewards;
};

class SceneQuestion : public eng::Scene {
  public:
    static constexpr const char* kName = "scene_question";

    // Least percentage of the cover still in place for 1, 2, 3, 4 and 5 coins.
    static constexpr double kScoreThresholds[5] = {0, 60, 70, 80, 90};
    static constexpr float kWellSize = question::kWellSize;
    static constexpr float kTileSize = question::kTileSize;
    static constexpr float kHeaderHeight = question::kHeaderHeight;
    static constexpr float kMeterHeight = question::kMeterHeight;
    static constexpr float kPictureSize = QuestionCover::kPictureSize;
    static constexpr float kFramedPictureHeight = question::kFramedPictureHeight;
    static constexpr int kSaveEveryFrames = 60 * 5;
    static constexpr int kReminderEveryFrames = 60 * 10;

    explicit SceneQuestion(QuestionModules modules);

    void create(eng::Group& view) override;
    void show(eng::Phase phase) override;
    void hide(eng::Phase phase) override;
    void destroy() override;

    // The coins a puzzle pays with that percentage of its cover still in place.
    static int coinsFor(double percentCovered);
    double percentCovered() const;

    // The hints, as the hints popup runs them.
    void hintRevealFullPic();
    void hintRevealCorrectLetter();
    void hintRemoveUselessLetters();
    void showCoinsPurchasePopup();

    const BoardView& board() const { return board_; }

    // Automation's view: the pack and puzzle, and the screen's part when it is the current one.
    static void describeState(const eng::SceneManager& scenes, const CurrentPuzzle& current,
                              eng::Json& state);
    void describe(eng::Json& state) const;

  private:
    QuestionModules m_;  // what it works with
    // What this showing started; cancelled when the screen hides.
    eng::Scope scope_;
    BoardView board_;
    FinishSequence finishSequence_;
    QuestionTips tips_;
    QuestionHints hints_;
    eng::Group* view_ = nullptr;

    // The screen state, reset each time the screen is shown.
    bool hidden_ = false;
    bool solved_ = false;
    // Coins credited already that the icon does not show yet (the solve's, until they are raked).
    int64_t coinsNotShown_ = 0;
    uint64_t frameCounter_ = 0;
    bool boardBuilt_ = false;
    std::shared_ptr<HintsPopupGroup> hintsPopup_;
    std::shared_ptr<GrowingPopup> coinsPopup_;

    std::shared_ptr<Pack> pack_;
    std::shared_ptr<Thing> thing_;

    question::Bands bands_{};

    std::shared_ptr<eng::Group> content_;  // everything the screen draws
    std::shared_ptr<CoinStackIcon> coinIcon_;
    std::shared_ptr<ScratchMeter> meter_;
    std::shared_ptr<eng::Image> photo_;
    std::shared_ptr<QuestionCover> cover_;
    std::shared_ptr<eng::Group> wells_;
    std::shared_ptr<eng::Image> trashButton_;
    std::shared_ptr<eng::Group> rack_;
    std::shared_ptr<eng::Image> hintButton_;
    std::shared_ptr<Button> continueButton_;

    // Showing, in its steps.
    void build();
    bool choosePuzzle(std::optional<QuestionInPlay>& saved);
    void makeMeter();
    bool makePhoto();
    void makeCover(const std::optional<QuestionInPlay>& saved);
    void makeBoard(const std::optional<QuestionInPlay>& saved);
    void startTimers();

    // Whether a saved puzzle fits the thing's answer well enough to be restored.
    bool restorable(const QuestionInPlay& saved) const;
    bool popupShowing() const;
    // Won already: solved, or the last tile on its way to spell the answer. Nothing on the screen
    // may then change the board or take coins.
    bool won() const;
    void closeHintsAndShop();
    bool onKey(const eng::KeyEvent& key);
    void onFrame();
    void onAppEvent(eng::AppEvent event);
    void checkCoins();
    void openHintsPopup();
    QuestionHints::Screen hintsScreen();
    void finish();
    void onContinue();
    void rebuild();
    void leave();
    void saveQuestionInPlay();
    // Stops the work of this showing and takes its display objects away.
    void tearDown();
};

}  // namespace game
