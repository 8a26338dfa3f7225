/*
 * Keeps the letter tiles on screen in step with the board model and turns typed keys into taps.
 * initialize() comes first and resets the model; makeTile() then adds each tile to the model and
 * to the view list together, so tile index n is read as tiles_[n - 1]. Flights that the model
 * reports come back through the constructor's callback to the matching view. clear() destroys the
 * views and stops the model.
 */
#include "gameplay/board_view.hpp"

#include <utility>

#include "engine/engine.hpp"
#include "engine/graphics.hpp"
#include "toolkit/colors.hpp"
#include "toolkit/fonts.hpp"
#include "toolkit/string_extensions.hpp"
#include "toolkit/utils_random.hpp"
#include "toolkit/widgets.hpp"

namespace game {

namespace {

// A wide letter (W, M) shrinks to leave some of the tile's face clear on both sides; the tile
// shrinks whole into a well, so it fits there too.
constexpr double kLetterSize = 40;
// A share of the tile's side: on a 60-unit tile the letter may be 45 units wide.
constexpr double kLetterRoom = 0.75;

}  // namespace

BoardView::BoardView(Widgets& widgets, UtilsRandom& random) : widgets_(widgets), random_(random) {
    // The callback holds this object's address, so a board must not be copied or moved once built.
    model_.onFlight([this](const BoardTile& tile, bool immediately) {
        // A flight for a tile without a view yet is dropped: with two views, index 3 fails 3 <= 2.
        if (size_t(tile.index) <= tiles_.size())
            tiles_[size_t(tile.index) - 1]->fly(tile, immediately);
    });
}

void BoardView::initialize(const std::string& answer, std::vector<eng::ObjectPtr> wells,
                           FinishCallback finish, FinishCallback wrong) {
    wells_ = std::move(wells);
    // This only lets go of the views. clear() is what calls destroy() on them, so it has to run
    // first if old tiles are still on screen.
    tiles_.clear();
    model_.reset(answer, [this](int64_t n) { return random_.random(n); });
    model_.onSolved(std::move(finish));
    model_.onWrongRow(std::move(wrong));
}

std::string BoardView::getRandomLetterForTile() {
    return std::string(1, model_.drawLetter());
}

std::shared_ptr<Tile> BoardView::makeTile(eng::Scope& scope, eng::Group& group,
                                          const std::string& letter, float size, float x, float y) {
    // An empty letter is stored as a space in the model, while the view keeps the empty text.
    const int index = model_.addTile(letter.empty() ? ' ' : letter[0]).index;
    auto tile = std::make_shared<Tile>(*this, scope, index, letter);
    tile->name = "tile " + std::to_string(index);
    tile->buttonFrame = widgets_.image("images/letter_choice_button_f_86x86.png", size, size);
    tile->insert(tile->buttonFrame);
    auto& video = widgets_.engine().video();
    eng::TextStyle style;
    style.font = Fonts::fontFile(Fonts::kGame);
    style.size = static_cast<float>(strings::getFontSizeThatFit(
        letter, kLetterSize, size * kLetterRoom, 5, Fonts::textWidth(video)));
    tile->letterText = video.newText(style, letter);
    tile->letterText->color = colors::kBlack;
    tile->letterText->x = 1;
    tile->letterText->y = -2;
    tile->insert(tile->letterText);
    tile->x = tile->origX = x;
    tile->y = tile->origY = y;
    group.insert(tile);
    tiles_.push_back(tile);
    return tile;
}

void BoardView::clear() {
    for (const auto& tile : tiles_) tile->destroy();
    tiles_.clear();
    wells_.clear();
    model_.stop();
}

void BoardView::hideUnusedTiles() {
    for (const auto& tile : tiles_) {
        // Hidden tiles stay in the list; erasing one would shift every later tile off its index.
        if (tile->model().state == TileState::kUnused) tile->isVisible = false;
    }
}

void BoardView::hideUselessTiles() {
    model_.hideUselessTiles();
    for (const auto& tile : tiles_) {
        if (tile->model().state == TileState::kRemovedByComputer) tile->isVisible = false;
    }
}

void BoardView::removeTile(int index) {
    model_.remove(index);
    if (size_t(index) <= tiles_.size()) tiles_[size_t(index) - 1]->isVisible = false;
}

bool BoardView::tapTile(int index) {
    // A lookup that yields no valid tile index ends here as false, which typeLetter() and
    // typeBackspace() pass on.
    if (index < 1 || size_t(index) > tiles_.size()) return false;
    const auto& tile = tiles_[size_t(index) - 1];
    tile->press();
    tile->release();
    return true;
}

bool BoardView::typeLetter(char letter) {
    return tapTile(model_.tileForLetter(letter));
}

bool BoardView::typeBackspace() {
    return tapTile(model_.tileForBackspace());
}

}  // namespace game
