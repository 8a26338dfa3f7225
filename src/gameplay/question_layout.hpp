// Where the question screen's parts go, and the builders of its fixed pieces: the background,
// the header (puzzle number, back button, coin icon), the picture's frame and credit, the hint
// button and the "Continue >" button. The screen wires what they do.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/display.hpp"
#include "engine/scope.hpp"

namespace game {

class Button;
class Buttons;
class CoinStackIcon;
class Log;
class Widgets;
struct ScreenMetrics;
struct Thing;

namespace question {

constexpr float kHeaderHeight = 50;
constexpr float kMeterHeight = 25;
constexpr float kFramedPictureHeight = 254;
constexpr float kWellSize = 33;
constexpr float kTileSize = 43;

// The bands from the top (their centres, and the rack's top); the height left over is split
// into five equal gaps, one below each band.
struct Bands {
    float header, meter, picture, answer, rackTop, rackMiddle;
};
Bands bandsFor(const ScreenMetrics& s);
// The left edge of the rack, which the hint button closes on the right.
float rackLeft(const ScreenMetrics& s);

void addBackground(Widgets& widgets, const ScreenMetrics& s, eng::Group& group);
// The header; returns its coin icon, which shows `coins` and which `coinsTap` answers.
std::shared_ptr<CoinStackIcon> addHeader(Widgets& widgets, const ScreenMetrics& s,
                                         eng::Group& group, const Bands& bands, int puzzleNumber,
                                         int64_t coins, std::function<void()> back,
                                         std::function<void()> coinsTap);
// The photo credit: "(c) Someone - Source", or the game's name for our own pictures; a source we
// do not know is logged and shows "ERROR".
std::string creditLine(const Thing& thing, Log& log);
void addFrameAndCredit(Widgets& widgets, const ScreenMetrics& s, eng::Group& group,
                       const Bands& bands, const std::string& credit);
std::shared_ptr<eng::Image> addHintButton(Widgets& widgets, const ScreenMetrics& s,
                                          eng::Group& group, const Bands& bands,
                                          std::function<bool()> enabled,
                                          std::function<void()> action);
// Hidden until the finish shows it; a press acts in the screen's scope.
std::shared_ptr<Button> addContinueButton(Buttons& buttons, const ScreenMetrics& s,
                                          eng::Group& group, const Bands& bands, eng::Scope& scope,
                                          std::function<void()> action);

}  // namespace question
}  // namespace game
