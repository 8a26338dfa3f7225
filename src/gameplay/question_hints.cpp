#include "gameplay/question_hints.hpp"

#include <utility>

#include "engine/services.hpp"
#include "gameplay/board_view.hpp"
#include "gameplay/question_cover.hpp"
#include "gameplay/scratch_meter.hpp"
#include "state/progress.hpp"
#include "state/settings.hpp"
#include "toolkit/colors.hpp"
#include "toolkit/sounds.hpp"
#include "toolkit/toast.hpp"

namespace game {

QuestionHints::QuestionHints(eng::Services& services, Settings& settings, Progress& progress,
                             Sounds& sounds, Toast& toast, Screen screen)
    : services_(services),
      settings_(settings),
      progress_(progress),
      sounds_(sounds),
      toast_(toast),
      screen_(std::move(screen)) {}

bool QuestionHints::canPay(int cost) {
    if (progress_.getCoins() >= cost) return true;
    const bool shopWasOpen = screen_.shopOpen();
    screen_.openShop();
    // Said as the shop opens, or it would seem to open of itself.
    if (!shopWasOpen && screen_.shopOpen()) {
        ToastOptions style;
        style.textColor = colors::kRed;
        style.time = 1500;
        toast_.show("Not enough coins", style);
    }
    return false;
}

// The board as the hint left it is saved before the charge: a crash between the two saves can
// give a hint away, never take coins for nothing.
void QuestionHints::pay(int cost) {
    screen_.save();
    progress_.spendCoins(cost);
    screen_.showCoins();
}

void QuestionHints::revealFullPic(QuestionCover& cover, ScratchMeter& meter) {
    if (screen_.won()) return;
    const int cost = settings_.getInt("cost_for_uncover_picture", 50);
    if (!canPay(cost)) return;
    sounds_.play("uncover");
    cover.uncover();
    meter.setPercentage(cover.percentCovered());
    cover.stopScratching();
    screen_.closeHintsPopup();
    pay(cost);
    services_.logEvent("hint: used reveal full pic");
}

void QuestionHints::revealCorrectLetter(BoardView& board) {
    if (screen_.won()) return;
    const int cost = settings_.getInt("cost_for_reveal_letter", 50);
    if (!canPay(cost)) return;
    sounds_.play("reveal");
    // Nothing is charged when every well already holds a letter the computer placed.
    const bool placed = board.model().placeOneRandomCorrectTile();
    screen_.closeHintsPopup();
    if (!placed) return;
    pay(cost);
    services_.logEvent("hint: used reveal a letter");
}

void QuestionHints::removeUselessLetters(BoardView& board) {
    if (screen_.won()) return;
    const int cost = settings_.getInt("cost_for_remove_letters", 75);
    if (!canPay(cost)) return;
    sounds_.play("remove");
    board.hideUselessTiles();
    usedRemoveHint = true;
    screen_.closeHintsPopup();
    pay(cost);
    services_.logEvent("hint: used remove letters");
}

}  // namespace game
