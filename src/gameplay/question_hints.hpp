// The hints as the question screen sells them: each one checks its price against the coins
// (opening the coin shop when they fall short), acts, and charges only after the board it left
// is saved.
#pragma once

#include <functional>

namespace eng {
class Services;
}

namespace game {

class BoardView;
class Progress;
class QuestionCover;
class ScratchMeter;
class Settings;
class Sounds;
class Toast;

class QuestionHints {
  public:
    // How the hints reach the rest of the screen.
    struct Screen {
        std::function<bool()> won;  // nothing may change the board or take coins
        std::function<bool()> shopOpen;
        std::function<void()> openShop;
        std::function<void()> closeHintsPopup;
        std::function<void()> save;       // the puzzle in play
        std::function<void()> showCoins;  // the coin icon catches up
    };

    QuestionHints(eng::Services& services, Settings& settings, Progress& progress, Sounds& sounds,
                  Toast& toast, Screen screen);

    void revealFullPic(QuestionCover& cover, ScratchMeter& meter);
    void revealCorrectLetter(BoardView& board);
    void removeUselessLetters(BoardView& board);

    // The remove-letters hint, once used, is not offered again for this puzzle.
    bool usedRemoveHint = false;

  private:
    eng::Services& services_;
    Settings& settings_;
    Progress& progress_;
    Sounds& sounds_;
    Toast& toast_;
    Screen screen_;

    bool canPay(int cost);
    void pay(int cost);
};

}  // namespace game
