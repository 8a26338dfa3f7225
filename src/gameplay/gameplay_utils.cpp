/*
 * Runs the letter board of the current puzzle and builds display pieces that other screens reuse.
 * For the board, initialize() resets the model, makeTile() registers each tile with the model and
 * stores its view, and the model's flight callback moves those views. Taps made by typing go
 * through the same press and release as a finger. The shared pieces rest on a few helpers: image()
 * for pictures, attachPressHandler() for touch and popObject() for the grow-and-shrink effect.
 */
#include "gameplay/gameplay_utils.hpp"

#include <utility>

#include "app.hpp"
#include "content/thing.hpp"
#include "engine/console.hpp"
#include "engine/graphics.hpp"
#include "engine/stage.hpp"
#include "startup/globals.hpp"
#include "toolkit/colors.hpp"
#include "toolkit/fonts.hpp"
#include "toolkit/log.hpp"
#include "toolkit/sounds.hpp"
#include "toolkit/string_extensions.hpp"
#include "toolkit/utils_random.hpp"

namespace game {

namespace {

// A wide letter (W, M) shrinks to leave some of the tile's face clear on both sides; the tile
// shrinks whole into a well, so it fits there too.
constexpr double kLetterSize = 40;
// The width limit follows the tile size: 0.75 of an 80-unit tile leaves 60 units for the letter.
constexpr double kLetterRoom = 0.75;
// The shrink back starts just after the grow has ended.
constexpr double kShrinkDelayMs = 151;

}  // namespace

// The board.

GameplayUtils::GameplayUtils(App& app) : app_(app) {
    // The model keeps this lambda and with it the object's address, so the object must stay where
    // it was built. Indices count from 1, hence the - 1 on lookup.
    model_.onFlight([this](const BoardTile& tile, bool immediately) {
        if (size_t(tile.index) <= disobj_tiles.size())
            disobj_tiles[size_t(tile.index) - 1]->fly(tile, immediately);
    });
}

void GameplayUtils::initialize(std::vector<eng::ObjectPtr> wells, FinishCallback finish,
                               FinishCallback wrong) {
    disobj_answered_letter_wells = std::move(wells);
    disobj_tiles.clear();
    // With no current thing the board is reset for an empty answer. The name is read only here, so
    // a later change of currentThing does not reach the board until the next initialize().
    model_.reset(app_.currentThing ? app_.currentThing->name : "",
                 [this](int64_t n) { return app_.utils_random->random(n); });
    model_.onSolved(std::move(finish));
    model_.onWrongRow(std::move(wrong));
}

std::string GameplayUtils::getRandomLetterForTile() {
    return std::string(1, model_.drawLetter());
}

std::shared_ptr<Tile> GameplayUtils::makeTile(eng::Scope& scope, eng::Group& group,
                                              const std::string& letter, float size, float x,
                                              float y) {
    // The model assigns the index and the view is built around it. The view must then be appended
    // in the same order, or flights and taps would reach the wrong tile.
    const int index = model_.addTile(letter.empty() ? ' ' : letter[0]).index;
    auto tile = std::make_shared<Tile>(*this, scope, index, letter);
    tile->name = "tile " + std::to_string(index);
    tile->buttonFrame = image("images/letter_choice_button_f_86x86.png", size, size);
    tile->insert(tile->buttonFrame);
    auto& video = app_.engine().video();
    eng::TextStyle style;
    style.font = Fonts::fontFile(5);
    style.size = static_cast<float>(strings::getFontSizeThatFit(
        letter, kLetterSize, size * kLetterRoom, 5, Fonts::textWidth(video)));
    tile->letter_obj = video.newText(style, letter);
    tile->letter_obj->color = colors::black;
    tile->letter_obj->x = 1;
    tile->letter_obj->y = -2;
    tile->insert(tile->letter_obj);
    tile->x = tile->origX = x;
    tile->y = tile->origY = y;
    group.insert(tile);
    disobj_tiles.push_back(tile);
    return tile;
}

void GameplayUtils::clear() {
    // Each view is destroyed while the list still holds it; emptying the list first would lose the
    // way to reach them.
    for (const auto& tile : disobj_tiles) tile->destroy();
    disobj_tiles.clear();
    disobj_answered_letter_wells.clear();
    model_.stop();
}

void GameplayUtils::hideUnusedTiles() {
    for (const auto& tile : disobj_tiles) {
        // Only visibility changes, so the list keeps its length and every index stays valid.
        if (tile->model().state == TileState::Unused) tile->isVisible = false;
    }
}

void GameplayUtils::hideUselessTiles() {
    // The model must choose first: the loop below finds the tiles to hide by the state this call
    // gives them.
    model_.hideUselessTiles();
    for (const auto& tile : disobj_tiles) {
        if (tile->model().state == TileState::RemovedByComputer) tile->isVisible = false;
    }
}

void GameplayUtils::removeTile(int index) {
    model_.remove(index);
    if (size_t(index) <= disobj_tiles.size()) disobj_tiles[size_t(index) - 1]->isVisible = false;
}

bool GameplayUtils::tapTile(int index) {
    // Rejects an index below 1 before the subtraction, where 0 would wrap round to a huge
    // position.
    if (index < 1 || size_t(index) > disobj_tiles.size()) return false;
    const auto& tile = disobj_tiles[size_t(index) - 1];
    tile->press();
    tile->release();
    return true;
}

bool GameplayUtils::typeLetter(char letter) {
    return tapTile(model_.tileForLetter(letter));
}

bool GameplayUtils::typeBackspace() {
    return tapTile(model_.tileForBackspace());
}

// Shared pieces.

void GameplayUtils::popObject(eng::Scope& scope, const eng::ObjectPtr& obj,
                              const std::string& growKey, const std::string& shrinkKey) {
    // The two tweens need different keys, since a second replace under the same key would take the
    // place of the grow. The shrink is queued at once and waits out its delay.
    auto& transitions = app_.engine().transitions();
    scope.replace(growKey, transitions.to(obj, eng::TweenProps().setScale(CoinStackIcon::kPopScale),
                                          eng::TransitionOptions(CoinStackIcon::kPopMs)));
    scope.replace(shrinkKey,
                  transitions.to(obj, eng::TweenProps().setScale(1),
                                 eng::TransitionOptions(CoinStackIcon::kPopMs, kShrinkDelayMs)));
}

std::shared_ptr<eng::Image> GameplayUtils::image(const std::string& path, float width,
                                                 float height) {
    // A picture that fails to load is reported on the console and replaced by an image with no
    // texture but the same size, so callers can insert and position the result without testing for
    // null.
    auto img = app_.engine().video().newImage(path, eng::Area::Resources, width, height);
    if (img) return img;
    eng::consoleLine("gameplay: missing picture " + path);
    return std::make_shared<eng::Image>(path, nullptr, width, height);
}

void GameplayUtils::playSound(const std::string& name, bool force) {
    app_.sounds->play(name, 1, force);
}

void GameplayUtils::setTouchFocus(const eng::ObjectPtr& obj) {
    app_.engine().stage().setFocus(obj);
}

std::shared_ptr<CoinStackIcon> GameplayUtils::makeCoinStackIcon(eng::Group& group,
                                                                const std::string& amount,
                                                                std::function<void()> tap) {
    auto icon = std::make_shared<CoinStackIcon>(*this, amount, std::move(tap));
    // The handler is stored in the icon itself, so capturing the shared pointer would make the
    // icon own itself and never be freed. The enabled test reads touchCallback at each touch, so
    // setting or clearing it later takes effect at once.
    CoinStackIcon* raw = icon.get();
    attachPressHandler(
        icon, icon->base, [raw] { return bool(raw->touchCallback); },
        [raw] {
            auto tap = raw->touchCallback;  // the tap may replace or destroy the icon
            tap();
        });
    group.insert(icon);
    return icon;
}

void GameplayUtils::attachPressHandler(const eng::ObjectPtr& target,
                                       std::shared_ptr<eng::Image> look,
                                       std::function<bool()> enabled,
                                       std::function<void()> action) {
    // The target is held as a plain pointer because its own onTouch holds the handler. The look is
    // held weakly, so a handler that outlives the picture skips the tint.
    eng::DisplayObject* raw = target.get();
    std::weak_ptr<eng::Image> weakLook = look;
    auto tint = [weakLook](const eng::Color& color) {
        if (auto image = weakLook.lock()) image->fill = color;
    };
    // Kept on the heap so that copies of the handler share one flag, and so that the lambda, which
    // is not mutable, can still change it.
    auto pressed = std::make_shared<bool>(false);
    target->onTouch = [this, raw, tint, pressed, enabled = std::move(enabled),
                       action = std::move(action)](const eng::TouchEvent& event) {
        // The button may become disabled in the middle of a press. The focus is then given back
        // and the press forgotten, so a later finger-up does not act. Focus is left alone when
        // this button was not pressed, as it may belong to another object.
        if (!enabled()) {
            if (*pressed) setTouchFocus(nullptr);
            *pressed = false;
            tint(colors::white);
            return false;
        }
        switch (event.phase) {
            case eng::TouchPhase::Began:
                playSound("snd_button");
                // Focus keeps the rest of the touch coming here after the finger slides off, so
                // the end or cancel can undo the tint.
                setTouchFocus(raw->shared_from_this());
                tint(colors::gray);
                *pressed = true;
                return true;
            case eng::TouchPhase::Moved:
                return true;
            case eng::TouchPhase::Ended:
                setTouchFocus(nullptr);
                tint(colors::white);
                // A finger-up without a counted press, such as one that began while the button was
                // disabled, is consumed without running the action.
                if (!*pressed) return true;
                *pressed = false;
                playSound("snd_release", true);
                // The action comes last, after focus, tint and flag are restored, because it may
                // take the button off the screen. None of the handler's captures is used after it.
                action();
                return true;
            // A cancelled touch restores the same state as a finger-up but plays no release sound
            // and runs no action.
            case eng::TouchPhase::Cancelled:
                setTouchFocus(nullptr);
                tint(colors::white);
                *pressed = false;
                return true;
        }
        return false;
    };
}

std::shared_ptr<ScratchMeter> GameplayUtils::makeScratchMeter(eng::Group& group) {
    auto meter = std::make_shared<ScratchMeter>(*this);
    group.insert(meter);
    return meter;
}

std::string GameplayUtils::getCopyrightString(const Thing& thing) {
    if (thing.source == SOURCE_NONE) return APP_NAME;
    if (auto suffix = thing::creditSuffix(thing.source)) return thing.copyright + *suffix;
    app_.log->show("ERROR: " + thing.name + " has source " + std::to_string(thing.source));
    return "ERROR";
}

}  // namespace game
