/*
 * Turns touches into board moves and board moves into motion. A tap goes through press() and
 * release(), which offers it to the board's model; fly() takes the tile to its well or back home,
 * and the end of an animated flight is reported with landed(). The tile decides no rules itself:
 * it asks the model whether a tap counts, and remembers only whether it is pressed between
 * touches.
 */
#include "gameplay/tile_view.hpp"

#include <utility>

#include "engine/engine.hpp"
#include "engine/stage.hpp"
#include "gameplay/board_view.hpp"
#include "toolkit/colors.hpp"
#include "toolkit/sounds.hpp"
#include "toolkit/widgets.hpp"

namespace game {

Tile::Tile(BoardView& board, eng::Scope& scope, int index, std::string letter)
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
    // The board can stop taking taps while a finger is down. The press is then dropped: a pressed
    // tile gives up the focus, and clearing pressed_ keeps a later lift from tapping.
    if (!takesTaps()) {
        if (pressed_) board_.widgets_.engine().stage().setFocus(nullptr);
        pressed_ = false;
        if (buttonFrame) buttonFrame->fill = colors::kWhite;
        return false;
    }
    switch (event.phase) {
        case eng::TouchPhase::kBegan:
            board_.widgets_.engine().stage().setFocus(shared_from_this());
            press();
            return true;
        case eng::TouchPhase::kMoved:
            return true;
        case eng::TouchPhase::kEnded:
            board_.widgets_.engine().stage().setFocus(nullptr);
            if (pressed_) release();
            return true;
        case eng::TouchPhase::kCancelled:
            board_.widgets_.engine().stage().setFocus(nullptr);
            pressed_ = false;
            if (buttonFrame) buttonFrame->fill = colors::kWhite;
            return true;
    }
    return false;
}

void Tile::press() {
    board_.widgets_.sounds().play("snd_button");
    pressed_ = true;
    if (buttonFrame) buttonFrame->fill = colors::kGray;
}

void Tile::release() {
    pressed_ = false;
    if (buttonFrame) buttonFrame->fill = colors::kWhite;
    // The model may refuse the tap; the release sound then stays silent.
    if (board_.model_.tap(index)) board_.widgets_.sounds().play("snd_release", 1, true);
}

void Tile::sendToWell(int well, TileState state, bool immediately) {
    board_.model_.sendToWell(index, well, state, immediately);
}

void Tile::fly(const BoardTile& tile, bool immediately) {
    toFront();
    // Wells are counted from 1, and anything below means the rack.
    if (tile.whereUsed < 1) {
        animate(eng::TweenProps().setX(origX).setY(origY).setScale(1).setRotation(0));
        return;
    }
    // The well may sit in another group: its centre is taken through the content canvas.
    const auto& target = board_.wells_[size_t(tile.whereUsed) - 1];
    eng::Point centre = target->localToContent(0, 0);
    if (parent()) centre = parent()->contentToLocal(centre.x, centre.y);
    const float x = centre.x, y = centre.y - 1;
    // A flight still running would move the tile off the spot set here, so it is cancelled first.
    // The values match those at a flight's end, and landed() is not called on this path.
    if (immediately) {
        board_.widgets_.engine().transitions().cancelAll(*this);
        this->x = x;
        this->y = y;
        xScale = yScale = kScaleInWell;
        rotation = 360;
        return;
    }
    animate(eng::TweenProps().setX(x).setY(y).setScale(kScaleInWell).setRotation(360));
}

void Tile::animate(const eng::TweenProps& props) {
    // The flight alone sizes the tile: a pop-in still running (or still waiting to start) would
    // leave it at the rack's size in a well.
    board_.widgets_.engine().transitions().cancelAll(*this);
    eng::TransitionOptions options(kFlightMs);
    options.onComplete = [this] { board_.model_.landed(index); };
    scope_.replace("tile move" + std::to_string(index),
                   board_.widgets_.engine().transitions().to(shared_from_this(), props, options));
}

void Tile::destroy() {
    // The listener captures a bare this, so it goes before the tile is taken apart.
    onTouch = nullptr;
    removeAll();
    buttonFrame.reset();
    letterText.reset();
    removeSelf();
}

}  // namespace game
