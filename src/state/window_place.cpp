/*
 * Stores the window's place as four numbers through the Saver and, on loading, accepts them only
 * as a whole: one missing or out of range number rejects the record.
 */
#include "state/window_place.hpp"

#include "engine/console.hpp"
#include "engine/json.hpp"
#include "state/saver.hpp"

namespace game {

namespace {
// Far beyond any desktop: a number past it is damage, not a place.
constexpr int64_t kMaxCoordinate = 100000;
}  // namespace

std::optional<eng::WindowPlace> loadWindowPlace(Saver& saver) {
    auto record = saver.load(kWindowDocument);
    if (!record) return std::nullopt;
    // Positions may be negative, as on a screen left of the main one: x = -1200 passes, while a
    // width of 0 does not.
    auto x = eng::getInt(*record, "x", -kMaxCoordinate, kMaxCoordinate);
    auto y = eng::getInt(*record, "y", -kMaxCoordinate, kMaxCoordinate);
    auto width = eng::getInt(*record, "width", 1, kMaxCoordinate);
    auto height = eng::getInt(*record, "height", 1, kMaxCoordinate);
    if (!x || !y || !width || !height) {
        eng::consoleLine("window: window.txt holds no usable place; the window opens centred");
        return std::nullopt;
    }
    // The range checks above make the narrowing to int lossless.
    return eng::WindowPlace{int(*x), int(*y), int(*width), int(*height)};
}

bool saveWindowPlace(Saver& saver, const eng::WindowPlace& place) {
    return saver.save(
        {{"x", place.x}, {"y", place.y}, {"width", place.width}, {"height", place.height}},
        kWindowDocument);
}

}  // namespace game
