/*
 * Runs a puzzle from the choice of its picture to the press on "Continue >". Once the scene is on
 * screen, build() picks or restores a puzzle, lays out photo, cover and board, and starts the
 * timers; a correct row leads to finish(), which pays and hands over to the finish sequence, and
 * onContinue() then rebuilds in place or leaves. Timers, tweens and listeners live in scope_,
 * which hide() cancels before the objects go. The flags solved_, hidden_ and boardBuilt_ decide
 * whether input and saves still count.
 */
#include "gameplay/scene_question.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <utility>

#include "content/pack.hpp"
#include "content/thing.hpp"
#include "engine/console.hpp"
#include "engine/engine.hpp"
#include "gameplay/current_puzzle.hpp"
#include "gameplay/hints_popup.hpp"
#include "gameplay/scratch_meter.hpp"
#include "setup/screen.hpp"
#include "state/progress.hpp"
#include "toolkit/buttons.hpp"
#include "toolkit/coin_stack_icon.hpp"
#include "toolkit/colors.hpp"
#include "toolkit/growing_popup.hpp"
#include "toolkit/pulses.hpp"
#include "toolkit/sounds.hpp"
#include "toolkit/toast.hpp"
#include "toolkit/widgets.hpp"

namespace game {

namespace {

constexpr float kTrashWidth = 33, kTrashHeight = 34.5f, kTrashGap = 2, kTrashDrop = 1;

constexpr double kPhotoFadeDelayMs = 100, kPhotoFadeMs = 100;
constexpr double kGrowMs = 150;
// Each piece starts one step after the one before it: well 5 starts at 5 * 60 = 300 ms and is full
// size at 450 ms.
constexpr double kWellGrowStaggerMs = 60, kTileGrowStaggerMs = 40;
constexpr float kGrowFrom = 0.01f;

constexpr double kReminderSpinMs = 400;
constexpr double kCoinCheckMs = 1000;
// The gift for coming back is told of a moment after the screen shows.
constexpr double kGiftToastDelayMs = 500;

// The cast checks nothing, so a number from a save should go through restorable() before the board
// is built from it.
TileState stateOf(const SavedTile& tile) {
    return static_cast<TileState>(tile.state);
}

}  // namespace

// Pack and thing are null when none is chosen. The board's details are added only while this scene
// is the current one, so a scene that is still loaded but left behind is not reported.
void SceneQuestion::describeState(const eng::SceneManager& scenes, const CurrentPuzzle& current,
                                  eng::Json& state) {
    state["pack"] = current.pack ? eng::Json(current.pack->index) : eng::Json();
    state["thing"] = current.thing ? eng::Json(current.thing->name) : eng::Json();
    auto* scene = dynamic_cast<SceneQuestion*>(scenes.find(kName));
    if (scene && scenes.getSceneName("current") == kName) scene->describe(state);
}

// hints_ gets its callbacks while this object is still being built; hintsScreen() only captures
// this and reads no other member itself.
SceneQuestion::SceneQuestion(QuestionModules modules)
    : m_(std::move(modules)),
      scope_(m_.engine),
      board_(m_.widgets, m_.random),
      finishSequence_(m_.engine, m_.successOverlay, m_.pulses, m_.widgets, m_.screen, scope_),
      tips_(m_.popups),
      hints_(m_.engine.services(), m_.settings, m_.progress, m_.sounds, m_.toast, hintsScreen()) {}

QuestionHints::Screen SceneQuestion::hintsScreen() {
    QuestionHints::Screen screen;
    screen.won = [this] { return won(); };
    screen.shopOpen = [this] { return coinsPopup_ != nullptr; };
    screen.openShop = [this] { showCoinsPurchasePopup(); };
    screen.closeHintsPopup = [this] {
        if (hintsPopup_) hintsPopup_->close();
    };
    screen.save = [this] { saveQuestionInPlay(); };
    screen.showCoins = [this] { checkCoins(); };
    return screen;
}

// Only the view is kept here. The contents wait for show(), because rebuild() replaces them for
// each puzzle while the view stays.
void SceneQuestion::create(eng::Group& view) {
    view_ = &view;
}

void SceneQuestion::show(eng::Phase phase) {
    if (phase == eng::Phase::kDid) build();
}

// Everything is done in the first phase: hidden_ turns away late events, and the cancelled scope
// keeps timers and tweens from touching objects that destroy() is about to drop.
void SceneQuestion::hide(eng::Phase phase) {
    if (phase != eng::Phase::kWill) return;
    hidden_ = true;
    scope_.cancelAll();
}

void SceneQuestion::destroy() {
    tearDown();
}

// Callbacks are cancelled first, then popups and board go, then the references. Each step copes
// with a member that is already empty, so it can run twice or after a build() that gave up
// halfway.
void SceneQuestion::tearDown() {
    scope_.cancelAll();
    tips_.close();
    if (hintsPopup_) hintsPopup_->destroy();
    hintsPopup_.reset();
    if (coinsPopup_) coinsPopup_->destroy();
    coinsPopup_.reset();
    if (content_) {
        board_.clear();
        content_->removeAll();
        content_->removeSelf();
    }
    content_.reset();
    coinIcon_.reset();
    meter_.reset();
    photo_.reset();
    cover_.reset();
    wells_.reset();
    trashButton_.reset();
    rack_.reset();
    hintButton_.reset();
    continueButton_.reset();
    finishSequence_.clear();
    // Holds back saves until the next makeBoard() is through; an empty board would otherwise
    // overwrite the stored puzzle.
    boardBuilt_ = false;
}

// Showing.

void SceneQuestion::build() {
    std::optional<QuestionInPlay> saved;
    if (!choosePuzzle(saved)) {
        leave();
        return;
    }
    m_.engine.services().logEvent("scene_question");
    m_.engine.scenes().removeHidden();
    // One scene object plays many puzzles, so what the last one left is reset here. This has to
    // come before makeBoard(), which sets usedRemoveHint again from a save.
    hidden_ = solved_ = false;
    hints_.usedRemoveHint = false;
    coinsNotShown_ = 0;
    frameCounter_ = 0;

    content_ = std::make_shared<eng::Group>();
    content_->name = "question";
    view_->insert(content_);
    bands_ = question::bandsFor(m_.screen);
    question::addBackground(m_.widgets, m_.screen, *content_);
    // The star shows the puzzle being played, not those done: with 4 completed it reads 5.
    coinIcon_ = question::addHeader(
        m_.widgets, m_.screen, *content_, bands_, pack_->numCompleted + 1, m_.progress.getCoins(),
        [this] { leave(); }, [this] { showCoinsPurchasePopup(); });
    makeMeter();
    // Comes before cover and board, so a picture that fails to load ends the build before there is
    // anything to play.
    if (!makePhoto()) {
        ToastOptions style;
        style.textColor = colors::kRed;
        style.time = 3000;
        m_.toast.show("Could not load image", style);
        leave();
        return;
    }
    makeCover(saved);
    makeBoard(saved);
    hintButton_ = question::addHintButton(
        m_.widgets, m_.screen, *content_, bands_,
        [this] {
            // won() is tested as well as inPlay() because the row can spell the answer before
            // finish() stops the board.
            return board_.model().inPlay() && !won() && !tips_.showing() && !coinsPopup_ &&
                   !hintsPopup_;
        },
        [this] { openHintsPopup(); });
    continueButton_ = question::addContinueButton(m_.buttons, m_.screen, *content_, bands_, scope_,
                                                  [this] { onContinue(); });
    // Saved as soon as it is shown, so that it is the same puzzle after a crash.
    if (!saved) saveQuestionInPlay();
    // Both tests must hold: no progress in the game and nothing completed in this pack. The board
    // then starts from the tips' callback; otherwise it starts at once.
    if (m_.progress.hasMadeNoProgressInGame() && pack_->numCompleted <= 0)
        tips_.start([this](bool dismissed) {
            // The back key can also take a tip away while the screen is closing, so a dismissed
            // tip starts the board only if the puzzle is still open and on screen.
            if (!dismissed || (!solved_ && !hidden_)) board_.model().start();
        });
    else
        board_.model().start();
    startTimers();
}

// Sets thing_ and, through `saved`, says whether to restore or begin anew. A save is dropped in
// three cases: its thing is not in the pack, the thing has a score already, or the tiles do not
// fit the answer. In the first two another thing is chosen; in the third the same one is played
// from the start. False means there is nothing to play.
bool SceneQuestion::choosePuzzle(std::optional<QuestionInPlay>& saved) {
    pack_ = m_.current.pack;
    thing_.reset();
    if (!pack_) {
        eng::consoleLine("scene_question: no pack to play");
        return false;
    }
    // Every pack's counts are needed for the first-play tips, whichever screen came before.
    m_.progress.populateAllPackScoreVariables();
    saved = m_.progress.getQuestionInPlay(*pack_);
    if (saved) {
        thing_ = pack_->findThingByName(saved->thingName);
        if (!thing_) {
            eng::consoleLine("scene_question: the saved puzzle " + saved->thingName +
                             " is not in pack " + pack_->name + "; a new one is chosen");
            m_.progress.clearQuestionInPlay(*pack_);
            saved.reset();
        } else if (m_.progress.getScore(pack_->name, thing_->name)) {
            // Left over by a crash between the score's save and this one; it is paid already.
            eng::consoleLine("scene_question: the saved puzzle " + saved->thingName +
                             " is solved already; a new one is chosen");
            m_.progress.clearQuestionInPlay(*pack_);
            saved.reset();
            // Must be emptied as well as `saved`, or the test below would keep the solved thing
            // and play it again.
            thing_.reset();
        } else if (!restorable(*saved)) {
            eng::consoleLine("scene_question: the saved puzzle " + saved->thingName +
                             " does not fit its answer; it starts afresh");
            m_.progress.clearQuestionInPlay(*pack_);
            saved.reset();
        }
    }
    if (!thing_) thing_ = m_.progress.chooseNextThing(*pack_);
    // Set even when no thing was found, so the shared current puzzle does not go on naming an old
    // one.
    m_.current.thing = thing_;
    return thing_ != nullptr;
}

// Needs thing_ set, since the answer comes from it. makeBoard() later reads saved tiles by
// position, one for each place in the rack, so the list must hold at least 2 * kTilesPerRow of
// them.
bool SceneQuestion::restorable(const QuestionInPlay& saved) const {
    std::vector<BoardTile> tiles;
    for (const SavedTile& tile : saved.tiles) {
        BoardTile t;
        t.index = tile.index;
        // An empty string has no first letter to take, so it becomes '\0'; of a longer one only
        // the first character counts.
        t.letter = tile.letter.empty() ? '\0' : tile.letter[0];
        t.state = stateOf(tile);
        t.whereUsed = tile.whereUsed;
        tiles.push_back(t);
    }
    return LetterBoard::restorable(thing_->name, saved.currentUserAnswer, tiles);
}

void SceneQuestion::makeMeter() {
    meter_ = std::make_shared<ScratchMeter>(m_.widgets);
    content_->insert(meter_);
    meter_->name = "scratch meter";
    meter_->x = float(m_.screen.centerX);
    meter_->y = bands_.meter;
}

bool SceneQuestion::makePhoto() {
    photo_ = thing::getImageDisplayObject(m_.engine.video(), *thing_, nullptr, kPictureSize,
                                          kPictureSize);
    if (!photo_) {
        eng::consoleLine("scene_question: the picture of " + thing_->name + " (" + thing_->image +
                         ") could not be loaded");
        return false;
    }
    photo_->name = "photo";
    photo_->x = float(m_.screen.centerX);
    photo_->y = bands_.picture;
    // Starts invisible and is fully shown after 100 + 100 = 200 ms. makeCover() runs in the same
    // build, so the cover is in place before the fade begins and the answer does not flash up.
    photo_->alpha = 0;
    content_->insert(photo_);
    scope_.replace("question photo", m_.engine.transitions().to(
                                         photo_, eng::TweenProps().setAlpha(1),
                                         eng::TransitionOptions(kPhotoFadeMs, kPhotoFadeDelayMs)));
    return true;
}

void SceneQuestion::makeCover(const std::optional<QuestionInPlay>& saved) {
    // The last argument is asked whether scratching is allowed: not once solved, and not under a
    // popup.
    cover_ = std::make_shared<QuestionCover>(m_.widgets, m_.random, m_.screen, scope_, meter_,
                                             [this] { return !solved_ && !popupShowing(); });
    content_->insert(cover_);
    if (saved)
        cover_->restore(saved->splotches);
    else
        cover_->lay(float(m_.screen.centerX), bands_.picture);
    // The pad goes into content_ and not into cover_, because saveQuestionInPlay() stores every
    // child of cover_ as a splotch.
    content_->insert(cover_->makeStrokePad());

    question::addFrameAndCredit(m_.widgets, m_.screen, *content_, bands_,
                                question::creditLine(*thing_, m_.log));
}

void SceneQuestion::makeBoard(const std::optional<QuestionInPlay>& saved) {
    auto& board = board_;
    const float centerX = float(m_.screen.centerX);
    // One well for each char of the name, so wells, row width and spelled answer all count alike.
    const int letters = int(thing_->name.size());

    wells_ = std::make_shared<eng::Group>();
    wells_->name = "wells";
    content_->insert(wells_);
    // Wells and trash button are centred together. For 5 letters the width is 165 + 2 + 33 = 200,
    // so the row starts 100 left of the centre; the first well sits at -83.5, the fifth at +48.5
    // and the trash button at +83.5.
    const float rowWidth = kWellSize * float(letters) + kTrashGap + kTrashWidth;
    const float rowLeft = centerX - rowWidth / 2;
    std::vector<eng::ObjectPtr> wells;
    for (int i = 1; i <= letters; ++i) {
        auto well =
            m_.widgets.image("images/letter_answer_wells_f_66x66.png", kWellSize, kWellSize);
        well->name = "well " + std::to_string(i);
        well->x = rowLeft + kWellSize * (float(i) - 0.5f);
        well->y = bands_.answer;
        well->xScale = well->yScale = kGrowFrom;
        wells_->insert(well);
        scope_.replace(
            "well grow " + std::to_string(i),
            m_.engine.transitions().to(well, eng::TweenProps().setScale(1),
                                       eng::TransitionOptions(kGrowMs, kWellGrowStaggerMs * i)));
        wells.push_back(well);
    }
    trashButton_ = m_.widgets.image("images/trash_button_66x69.png", kTrashWidth, kTrashHeight);
    trashButton_->name = "trash button";
    trashButton_->x = rowLeft + kWellSize * float(letters) + kTrashGap + kTrashWidth / 2;
    trashButton_->y = bands_.answer + kTrashDrop;
    m_.widgets.attachPressHandler(
        trashButton_, trashButton_, [this] { return board_.model().inPlay() && !popupShowing(); },
        [this] { board_.model().clearPlayerChosenTiles(); });
    content_->insert(trashButton_);

    // A full row that is not the answer shakes and says so; its tiles stay for a letter to change.
    board.initialize(
        thing_->name, std::move(wells), [this] { finish(); },
        [this] {
            m_.pulses.shakeGroup(wells_);
            m_.sounds.play("wrong");
        });
    rack_ = std::make_shared<eng::Group>();
    rack_->name = "rack";
    content_->insert(rack_);
    const float rackLeft = question::rackLeft(m_.screen);
    // Indexes run from 1, left to right and then down: index 1 is centred 21.5 right of and below
    // the rack's corner, and index kTilesPerRow + 1 lies straight below it, at 64.5 down.
    for (int index = 1; index <= 2 * kTilesPerRow; ++index) {
        const int column = (index - 1) % kTilesPerRow;
        const int row = (index - 1) / kTilesPerRow;
        const float x = rackLeft + kTileSize * (float(column) + 0.5f);
        const float y = bands_.rackTop + kTileSize * (float(row) + 0.5f);
        // Saved tiles are found by position, so the tile with index 1 must be entry 0;
        // saveQuestionInPlay() writes them in the model's order.
        const SavedTile* restored = saved ? &saved->tiles[size_t(index) - 1] : nullptr;
        const std::string letter = restored ? restored->letter : board.getRandomLetterForTile();
        auto tile = board.makeTile(scope_, *rack_, letter, kTileSize, x, y);
        // Only new tiles grow into view. Restored ones appear at full size and go on to the steps
        // below, which put them back in their well or take them off the rack.
        if (!restored) {
            tile->xScale = tile->yScale = kGrowFrom;
            scope_.replace("tile grow " + std::to_string(index),
                           m_.engine.transitions().to(
                               tile, eng::TweenProps().setScale(1),
                               eng::TransitionOptions(kGrowMs, kTileGrowStaggerMs * index)));
            continue;
        }
        if (restored->whereUsed > 0)
            tile->sendToWell(restored->whereUsed, stateOf(*restored), true);
        if (stateOf(*restored) == TileState::kRemovedByComputer) board.removeTile(index);
    }
    if (saved) {
        // The spelled answer is taken from the save once the tiles are in place, rather than
        // worked out from them.
        board.model().setSpelled(saved->currentUserAnswer);
        hints_.usedRemoveHint = saved->userUsedRemoveHint;
    }
    // From here on a save holds a whole board; one written while tiles were still being made would
    // lose the rest.
    boardBuilt_ = true;
}

// Called last in build(), since the frame and key handlers use the board and the hint button. All
// of it is registered in scope_ and ends with hide().
void SceneQuestion::startTimers() {
    scope_.onFrame([this](const eng::FrameEvent&) { onFrame(); });
    scope_.onKey([this](const eng::KeyEvent& key) { return onKey(key); });
    scope_.onApp([this](eng::AppEvent event) { onAppEvent(event); });
    scope_.replace("question coin check", m_.engine.timers().performWithDelay(
                                              kCoinCheckMs, [this](int) { checkCoins(); }, 0));
    // The gift is claimed right away and only its message waits, so leaving within half a second
    // loses the message alone. Zero means no gift.
    if (const int64_t gift = m_.rewards.claimReturnGift())
        scope_.replace("question notification gift",
                       m_.engine.timers().performWithDelay(kGiftToastDelayMs, [this, gift](int) {
                           m_.progress.showCoinsReceived(gift);
                       }));
}

// Playing.

double SceneQuestion::percentCovered() const {
    // Without a cover the picture counts as untouched, so callers get 100 and not a null access.
    return cover_ ? cover_->percentCovered() : 100;
}

// The last threshold that `percent` reaches decides: if it reaches the first three of five, the
// pay is 3. Reaching none still pays 1, so the result is from 1 to 5. The thresholds must rise for
// a larger covered share to pay more.
int SceneQuestion::coinsFor(double percent) {
    int coins = 1;
    for (int k = 1; k <= 5; ++k) {
        if (kScoreThresholds[k - 1] <= percent) coins = k;
    }
    return coins;
}

// The two pointers are emptied by the popups' close callbacks; one left set would block typing and
// scratching for good.
bool SceneQuestion::popupShowing() const {
    return tips_.showing() || hintsPopup_ || coinsPopup_;
}

// True from the moment the row spells the answer, which can be before finish() sets solved_.
// Typing, hints and the shop use it so that nothing changes in between.
bool SceneQuestion::won() const {
    return solved_ || board_.model().spellsAnswer();
}

// True means the key is used up. Letters and backspace are swallowed even when a popup or a won
// puzzle keeps them from the board; other keys, such as "space" with its five characters, are
// passed on.
bool SceneQuestion::onKey(const eng::KeyEvent& key) {
    if (hidden_ || key.phase != eng::KeyEvent::Phase::kDown) return false;
    // isalpha() and toupper() are undefined for negative values other than EOF, which a plain char
    // can hold, hence the casts.
    const bool letter =
        key.name.size() == 1 && std::isalpha(static_cast<unsigned char>(key.name[0]));
    if (!letter && key.name != "backspace") return false;
    if (popupShowing() || won()) return true;
    if (letter)
        board_.typeLetter(char(std::toupper(static_cast<unsigned char>(key.name[0]))));
    else
        board_.typeBackspace();
    return true;
}

void SceneQuestion::onFrame() {
    if (hidden_) return;
    // Counted after solving too, but saves and reminders stop there. They fall on multiples of
    // their interval, so neither comes at frame 0.
    ++frameCounter_;
    if (solved_) return;
    if (frameCounter_ % kSaveEveryFrames == 0) saveQuestionInPlay();
    if (frameCounter_ % kReminderEveryFrames == 0 && !hintsPopup_ && !coinsPopup_) {
        m_.sounds.play("hint_reminder", 3);
        // The target is relative to the present angle: 0 turns to 360, the next reminder to 720. A
        // fixed 360 would leave the second one with nothing to turn.
        scope_.replace("hint reminder",
                       m_.engine.transitions().to(
                           hintButton_, eng::TweenProps().setRotation(hintButton_->rotation + 360),
                           eng::TransitionOptions(kReminderSpinMs)));
    }
}

// A suspended game may be killed without another word, and a closed one ends: the puzzle in play
// is saved first, or up to five seconds of it would be lost.
void SceneQuestion::onAppEvent(eng::AppEvent event) {
    if (hidden_) return;
    if (event == eng::AppEvent::kSuspend || event == eng::AppEvent::kExit) saveQuestionInPlay();
}

// Coins won but not yet raked in are held back: with 120 in store and 3 not shown, the icon stays
// at 117. It is left alone when the text already matches, so frequent calls do not restart its
// update.
void SceneQuestion::checkCoins() {
    const std::string coins = std::to_string(m_.progress.getCoins() - coinsNotShown_);
    if (coinIcon_ && coinIcon_->getCoinAmountDisplayed() != coins)
        coinIcon_->updateCoinAmount(coins, scope_);
}

// Hints.

void SceneQuestion::openHintsPopup() {
    HintActions actions;
    actions.revealFullPic = [this] { hintRevealFullPic(); };
    actions.revealCorrectLetter = [this] { hintRevealCorrectLetter(); };
    actions.removeUselessLetters = [this] { hintRemoveUselessLetters(); };
    actions.showCoinsPurchasePopup = [this] { showCoinsPurchasePopup(); };
    // The close callback empties hintsPopup_, which lets play go on. With nothing covered there is
    // no picture left to reveal, and the remove hint is offered only until it is used.
    hintsPopup_ = m_.hintsPopup.show(
        scope_, content_.get(), [this] { hintsPopup_.reset(); }, percentCovered() > 0, true,
        !hints_.usedRemoveHint, std::move(actions));
}

// Cover and meter are dereferenced unchecked, so this may run only between build() and tearDown();
// the popup that calls it is gone by then.
void SceneQuestion::hintRevealFullPic() {
    hints_.revealFullPic(*cover_, *meter_);
}

void SceneQuestion::hintRevealCorrectLetter() {
    hints_.revealCorrectLetter(board_);
}

void SceneQuestion::hintRemoveUselessLetters() {
    hints_.removeUselessLetters(board_);
}

// Works as a switch: a tap on the coin icon while the shop is open closes it.
void SceneQuestion::showCoinsPurchasePopup() {
    if (coinsPopup_) {
        coinsPopup_->close();
        return;
    }
    // Not while the last tile flies: the finish would close it at once. On the solved screen a pack
    // is credited and saved as anywhere else.
    if (won() && !solved_) return;
    // The hints give way before the shop opens, so the two are not open together.
    if (hintsPopup_) hintsPopup_->close();
    coinsPopup_ = m_.rewards.openCoinShop(&view(), [this] { coinsPopup_.reset(); });
}

// Closing the shop ends its free coins popup too; a closing shop sells nothing.
void SceneQuestion::closeHintsAndShop() {
    if (hintsPopup_) hintsPopup_->close();
    if (coinsPopup_) coinsPopup_->close();
}

// Solving.

void SceneQuestion::finish() {
    // Stopping the board comes first, then the guard: a second call must not record and pay the
    // puzzle again.
    auto& board = board_;
    board.model().stop();
    if (solved_) return;
    solved_ = true;
    closeHintsAndShop();

    m_.sounds.play("success");
    // Read before uncover() below, which changes the share; measured afterwards, the pay would no
    // longer depend on how much was scratched.
    const double covered = percentCovered();
    const int coins = coinsFor(covered);
    // Paid now; the icon only catches up when the coins are raked in.
    if (m_.progress.recordSolve(*pack_, *thing_, covered, coins).recorded) coinsNotShown_ = coins;

    cover_->uncover();
    board.hideUnusedTiles();
    hintButton_->isVisible = false;
    wells_->isVisible = false;

    // The sequence gets shared pointers to the pieces it moves. The success overlay takes the
    // rack's place and the caption that of the wells, which were hidden just above.
    FinishStage stage;
    stage.content = content_;
    stage.coinIcon = coinIcon_;
    stage.rack = rack_;
    stage.trashButton = trashButton_;
    stage.continueButton = continueButton_;
    stage.overlayX = float(m_.screen.centerX);
    stage.overlayY = bands_.rackMiddle;
    stage.captionY = bands_.answer;
    stage.caption = thing_->caption;
    // Runs when the coins are in: clearing coinsNotShown_ first lets checkCoins() show the full
    // amount.
    finishSequence_.start(std::move(stage), coins, [this] {
        coinsNotShown_ = 0;
        checkCoins();
    });

    // The save goes only after the score is recorded. A stop between the two leaves both, which
    // choosePuzzle() recognises by the score; the other order could lose the solve. As solved_ is
    // set, no later frame writes the save back.
    m_.progress.clearQuestionInPlay(*pack_);
    m_.engine.services().logEvent("Finished question coins = " + std::to_string(coins));
    m_.rewards.afterSolve();
}

void SceneQuestion::onContinue() {
    // A missing list and an empty one both count as a finished pack. The number is padded for the
    // log, so index 7 becomes "07".
    if (!pack_->unfinishedThings || pack_->unfinishedThings->empty()) {
        char number[8];
        std::snprintf(number, sizeof number, "%02d", pack_->index);
        m_.engine.services().logEvent("Finished level pack " + std::string(number) + "/" +
                                      pack_->name);
        leave();
        return;
    }
    rebuild();
}

// Takes the scene through its usual closing steps without a scene change, so the old puzzle's
// timers are cancelled before its objects go. If no puzzle can be built, build() leaves by itself.
void SceneQuestion::rebuild() {
    hide(eng::Phase::kWill);
    hide(eng::Phase::kDid);
    destroy();
    build();
}

void SceneQuestion::saveQuestionInPlay() {
    // A solved puzzle must not return as one in play, and a board not fully built must not replace
    // a good save. This guard lets callers save at any moment.
    if (solved_ || !boardBuilt_) return;
    std::vector<SavedTile> tiles;
    for (const BoardTile& tile : board_.model().tiles())
        tiles.push_back({tile.index, std::string(1, tile.letter), int(tile.state), tile.whereUsed});
    // Position, turn and alpha of each mark are enough for cover_->restore() to lay the same
    // scratches again.
    std::vector<SavedSplotch> splotches;
    if (cover_)
        for (const auto& mark : cover_->children())
            splotches.push_back({mark->x, mark->y, mark->rotation, mark->alpha});
    m_.progress.saveQuestionInPlay(*pack_, *thing_, tiles, splotches, board_.model().spelled(),
                                   hints_.usedRemoveHint, QuestionCover::kTotalScratchSteps,
                                   QuestionCover::kScratchLayers);
}

// Saves first, while the board still exists; for a solved puzzle that does nothing.
void SceneQuestion::leave() {
    saveQuestionInPlay();
    auto& scenes = m_.engine.scenes();
    std::string previous = scenes.getSceneName("previous");
    // Reached straight from the command line there is no previous screen: the chooser, or the
    // title screen, stands in.
    for (const std::string& name :
         {previous, std::string("scene_choose_level"), std::string("scene_title")}) {
        // Goes to the first name that works. An empty name and this scene itself are skipped, and
        // a scene that cannot be opened passes the turn to the next; if none opens, the screen
        // stays.
        if (!name.empty() && name != kName && scenes.gotoScene(name)) return;
    }
}

// Automation.

void SceneQuestion::describe(eng::Json& state) const {
    // Can be asked before a cover exists: it then reports nothing scratched, 100 covered and the
    // meter not out.
    const LetterBoard& board = board_.model();
    state["scratched"] = cover_ ? cover_->scratched() : 0;
    state["covered"] = percentCovered();
    state["meterOut"] = cover_ && cover_->meterOut();
    state["solved"] = solved_;
    state["inPlay"] = board.inPlay();
    state["answer"] = board.spelled();
    eng::Json tiles = eng::Json::array();
    for (const BoardTile& tile : board.tiles()) {
        tiles.push_back({{"index", tile.index},
                         {"letter", std::string(1, tile.letter)},
                         {"state", int(tile.state)},
                         {"whereUsed", tile.whereUsed}});
    }
    state["tiles"] = std::move(tiles);
    state["usedRemoveHint"] = hints_.usedRemoveHint;
    // One name at most, tips before hints before coins, and null when play is open.
    state["popup"] = tips_.showing() ? eng::Json("tip")
                     : hintsPopup_   ? eng::Json("hints")
                     : coinsPopup_   ? eng::Json("coins")
                                     : eng::Json();
}

}  // namespace game
