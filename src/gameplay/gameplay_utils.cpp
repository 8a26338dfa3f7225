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
constexpr double kLetterRoom = 0.75;
// The amount sits right of the coin and fills the rest of the base, short of its rounded end.
constexpr float kAmountSize = 16;
constexpr float kAmountX = 12;
constexpr double kAmountRoom = 44;
// The shrink back starts just after the grow has ended.
constexpr double kShrinkDelayMs = 151;

}  // namespace

// Tiles.

Tile::Tile(GameplayUtils& board, eng::Scope& scope, int index, std::string letter)
    : index(index), letter(std::move(letter)), board_(board), scope_(scope) {
    onTouch = [this](const eng::TouchEvent& event) { return handleTouch(event); };
}

const BoardTile& Tile::model() const {
    return board_.model_.tile(index);
}

bool Tile::takesTaps() const {
    return board_.model_.takesTaps(index);
}

bool Tile::handleTouch(const eng::TouchEvent& event) {
    if (!takesTaps()) {
        if (pressed_) board_.setTouchFocus(nullptr);
        pressed_ = false;
        if (buttonFrame) buttonFrame->fill = colors::white;
        return false;
    }
    switch (event.phase) {
        case eng::TouchPhase::Began:
            board_.setTouchFocus(shared_from_this());
            press();
            return true;
        case eng::TouchPhase::Moved:
            return true;
        case eng::TouchPhase::Ended:
            board_.setTouchFocus(nullptr);
            if (pressed_) release();
            return true;
        case eng::TouchPhase::Cancelled:
            board_.setTouchFocus(nullptr);
            pressed_ = false;
            if (buttonFrame) buttonFrame->fill = colors::white;
            return true;
    }
    return false;
}

void Tile::press() {
    board_.playSound("snd_button");
    pressed_ = true;
    if (buttonFrame) buttonFrame->fill = colors::gray;
}

void Tile::release() {
    pressed_ = false;
    if (buttonFrame) buttonFrame->fill = colors::white;
    if (board_.model_.tap(index)) board_.playSound("snd_release", true);
}

void Tile::sendToWell(int well, TileState state, bool immediately) {
    board_.model_.sendToWell(index, well, state, immediately);
}

void Tile::fly(const BoardTile& tile, bool immediately) {
    toFront();
    if (tile.whereUsed < 1) {
        animate(eng::TweenProps().setX(origX).setY(origY).setScale(1).setRotation(0));
        return;
    }
    // The well may sit in another group: its centre is taken through the content canvas.
    const auto& target = board_.disobj_answered_letter_wells[size_t(tile.whereUsed) - 1];
    eng::Point centre = target->localToContent(0, 0);
    if (parent()) centre = parent()->contentToLocal(centre.x, centre.y);
    const float x = centre.x, y = centre.y - 1;
    if (immediately) {
        board_.app_.engine().transitions().cancelAll(*this);
        this->x = x;
        this->y = y;
        xScale = yScale = kScaleInWell;
        rotation = 360;
        return;
    }
    animate(eng::TweenProps().setX(x).setY(y).setScale(kScaleInWell).setRotation(360));
}

void Tile::animate(const eng::TweenProps& props) {
    eng::TransitionOptions options(kFlightMs);
    options.onComplete = [this] { board_.model_.landed(index); };
    scope_.replace("tile move" + std::to_string(index),
                   board_.app_.engine().transitions().to(shared_from_this(), props, options));
}

void Tile::destroy() {
    onTouch = nullptr;
    removeAll();
    buttonFrame.reset();
    letter_obj.reset();
    removeSelf();
}

// The board.

GameplayUtils::GameplayUtils(App& app) : app_(app) {
    model_.onFlight([this](const BoardTile& tile, bool immediately) {
        if (size_t(tile.index) <= disobj_tiles.size())
            disobj_tiles[size_t(tile.index) - 1]->fly(tile, immediately);
    });
}

void GameplayUtils::initialize(std::vector<eng::ObjectPtr> wells, FinishCallback finish,
                               FinishCallback wrong) {
    disobj_answered_letter_wells = std::move(wells);
    disobj_tiles.clear();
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
    for (const auto& tile : disobj_tiles) tile->destroy();
    disobj_tiles.clear();
    disobj_answered_letter_wells.clear();
    model_.stop();
}

void GameplayUtils::hideUnusedTiles() {
    for (const auto& tile : disobj_tiles) {
        if (tile->model().state == TileState::Unused) tile->isVisible = false;
    }
}

void GameplayUtils::hideUselessTiles() {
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
    auto& transitions = app_.engine().transitions();
    scope.replace(growKey, transitions.to(obj, eng::TweenProps().setScale(CoinStackIcon::kPopScale),
                                          eng::TransitionOptions(CoinStackIcon::kPopMs)));
    scope.replace(shrinkKey,
                  transitions.to(obj, eng::TweenProps().setScale(1),
                                 eng::TransitionOptions(CoinStackIcon::kPopMs, kShrinkDelayMs)));
}

std::shared_ptr<eng::Image> GameplayUtils::image(const std::string& path, float width,
                                                 float height) {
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
    eng::DisplayObject* raw = target.get();
    std::weak_ptr<eng::Image> weakLook = look;
    auto tint = [weakLook](const eng::Color& color) {
        if (auto image = weakLook.lock()) image->fill = color;
    };
    auto pressed = std::make_shared<bool>(false);
    target->onTouch = [this, raw, tint, pressed, enabled = std::move(enabled),
                       action = std::move(action)](const eng::TouchEvent& event) {
        if (!enabled()) {
            if (*pressed) setTouchFocus(nullptr);
            *pressed = false;
            tint(colors::white);
            return false;
        }
        switch (event.phase) {
            case eng::TouchPhase::Began:
                playSound("snd_button");
                setTouchFocus(raw->shared_from_this());
                tint(colors::gray);
                *pressed = true;
                return true;
            case eng::TouchPhase::Moved:
                return true;
            case eng::TouchPhase::Ended:
                setTouchFocus(nullptr);
                tint(colors::white);
                if (!*pressed) return true;
                *pressed = false;
                playSound("snd_release", true);
                action();
                return true;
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

// Coin stack icon.

CoinStackIcon::CoinStackIcon(GameplayUtils& board, const std::string& amount,
                             std::function<void()> touchCallback)
    : coins(amount), coinValue(amount), touchCallback(std::move(touchCallback)), board_(board) {
    base = board_.image("images/coin_bank_base_150x60.png", kWidth, kHeight);
    insert(base);
    coin = board_.image("images/coin_80x80.png", 16, 16);
    coin->x = -20;
    insert(coin);
    eng::TextStyle style;
    style.font = Fonts::fontFile(5);
    style.size = kAmountSize;
    amountText = board_.app_.engine().video().newText(style, amount);
    amountText->x = kAmountX;
    insert(amountText);
    fitAmount();
}

void CoinStackIcon::fitAmount() {
    auto& video = board_.app_.engine().video();
    amountText->setFontSize(static_cast<float>(strings::getFontSizeThatFit(
        amountText->text(), kAmountSize, kAmountRoom, 5, Fonts::textWidth(video))));
}

void CoinStackIcon::updateCoinAmount(const std::string& amount, eng::Scope& scope) {
    coinValue = amount;
    amountText->setText(amount);
    fitAmount();
    board_.popObject(scope, shared_from_this(), "coinStackIcon grow", "coinStackIcon shrink");
}

void CoinStackIcon::destroy() {
    onTouch = nullptr;
    touchCallback = nullptr;
    removeAll();
    removeSelf();
}

// Scratch meter.

ScratchMeter::ScratchMeter(GameplayUtils& board) : board_(board) {
    bar = board_.image("images/scratch_meter_colors_413x50.png", kWidth, kHeight);
    // The mask picture is white where the bar shows, inside a black border of 3 units on every
    // side; its white window is what slides.
    auto mask = board_.app_.engine().video().newImage("images/scratch_meter_mask_208x28.png",
                                                      eng::Area::Resources);
    if (mask) {
        windowWidth_ = mask->width() - 6;
        windowHeight_ = mask->height() - 6;
        maskedBar = std::make_shared<eng::Group>();
        maskedBar->insert(bar);
        insert(maskedBar);
    } else {
        eng::consoleLine("gameplay: no scratch meter mask; the bar shows unmasked");
        insert(bar);
    }
    frame = board_.image("images/scratch_meter_frame_413x50.png", kWidth, kHeight);
    insert(frame);
    setPercentage(100);
}

float ScratchMeter::maskOffsetFor(double p) {
    return float(-202 + 202 * (p - 50) / 50);
}

void ScratchMeter::setPercentage(double p) {
    percent = p;
    maskX_ = maskOffsetFor(p);
    if (maskedBar)
        maskedBar->setClip(maskX_ - windowWidth_ / 2, -windowHeight_ / 2, windowWidth_,
                           windowHeight_);
}

void ScratchMeter::pop(eng::Scope& scope) {
    board_.popObject(scope, shared_from_this(), "scratchMeter grow", "scratchMeter shrink");
}

void ScratchMeter::destroy() {
    removeAll();
    removeSelf();
}

}  // namespace game
