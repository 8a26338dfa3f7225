// Where the question screen's parts go, and the builders of its fixed pieces: the background,
// the header (puzzle number, back button, coin icon), the picture's frame and credit, the hint
// button and the "Continue >" button. The screen wires what they do.
#pragma once

#include <functional>
#include <memory>

#include "engine/display.hpp"

namespace game {

class App;
class Button;
class CoinStackIcon;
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

void addBackground(App& app, eng::Group& group);
// The header; returns its coin icon, which `coins` answers.
std::shared_ptr<CoinStackIcon> addHeader(App& app, eng::Group& group, const Bands& bands,
                                         int puzzleNumber, std::function<void()> back,
                                         std::function<void()> coins);
void addFrameAndCredit(App& app, eng::Group& group, const Bands& bands, const Thing& thing);
std::shared_ptr<eng::Image> addHintButton(App& app, eng::Group& group, const Bands& bands,
                                          std::function<bool()> enabled,
                                          std::function<void()> action);
// Hidden until the finish shows it.
std::shared_ptr<Button> addContinueButton(App& app, eng::Group& group, const Bands& bands,
                                          std::function<void()> action);

}  // namespace question
}  // namespace game
