/*
 * Turns the screen's measurements into positions for the question screen's parts and builds the
 * fixed ones. Bands are worked out once and handed to the builders, which set their pieces on the
 * band centres so that everything in a row stays level. Each builder inserts what it makes into
 * the caller's group and returns only a piece the caller has to change later. Nothing is
 * remembered here between calls, and what a press does comes in as a callback.
 */
#include "gameplay/question_layout.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "content/thing.hpp"
#include "engine/engine.hpp"
#include "engine/graphics.hpp"
#include "gameplay/letter_board.hpp"
#include "gameplay/question_cover.hpp"
#include "gameplay/question_pieces.hpp"
#include "setup/globals.hpp"
#include "setup/screen.hpp"
#include "toolkit/buttons.hpp"
#include "toolkit/coin_stack_icon.hpp"
#include "toolkit/colors.hpp"
#include "toolkit/fonts.hpp"
#include "toolkit/log.hpp"
#include "toolkit/widgets.hpp"

namespace game::question {

namespace {

// 50 + 25 + 254 + 33 + 86 = 448, the five bands without their gaps. It must match the bands that
// bandsFor() steps through, or the gaps no longer fill the screen exactly.
constexpr float kBandsHeight =
    kHeaderHeight + kMeterHeight + kFramedPictureHeight + kAnswerRowHeight + kRackHeight;
constexpr float kHintButtonWidth = 37, kHintButtonHeight = 77;
constexpr float kHintButtonGap = 2, kHintButtonDrop = 5;
constexpr float kBackWidth = 49.5f, kBackHeight = 39.25f;
constexpr float kStarSize = 43;
constexpr float kCreditGap = 11;

// The number in the header's star is squeezed to fit as it grows.
std::pair<float, float> starNumberScale(int number) {
    // The star keeps its size, so the digits shrink: 7 is drawn at 0.65 by 0.55, 42 at 0.6 by 0.5.
    // The last step has no upper end, so 1000 gets the same scale as 100.
    if (number < 10) return {0.65f, 0.55f};
    if (number < 100) return {0.6f, 0.5f};
    return {0.55f, 0.45f};
}

}  // namespace

Bands bandsFor(const ScreenMetrics& s) {
    Bands bands{};
    // On a screen lower than 448 the difference is negative; held at zero, the bands touch and run
    // past the bottom edge instead of overlapping one another.
    const float gap = std::max(0.0f, (float(s.screenHeight) - kBandsHeight) / 5);
    float y = float(s.screenTop);
    bands.header = y + kHeaderHeight / 2;
    y += kHeaderHeight + gap;
    bands.meter = y + kMeterHeight / 2;
    y += kMeterHeight + gap;
    bands.picture = y + kFramedPictureHeight / 2;
    y += kFramedPictureHeight + gap;
    bands.answer = y + kAnswerRowHeight / 2;
    y += kAnswerRowHeight + gap;
    bands.rackTop = y;
    bands.rackMiddle = y + kRackHeight / 2;
    return bands;
}

// Tiles, gap and hint button are centred as one block, so the tiles alone sit left of the screen's
// centre by half of 2 + 37, that is 19.5.
float rackLeft(const ScreenMetrics& s) {
    return float(s.centerX) - (kTileSize * kTilesPerRow + kHintButtonGap + kHintButtonWidth) / 2;
}

void addBackground(Widgets& widgets, const ScreenMetrics& s, eng::Group& group) {
    auto background = widgets.image("images/background_green_blue_320x512.png",
                                    float(s.screenWidth), float(s.screenHeight));
    // Objects are placed by their centre, so half the size is added to the left and top edges,
    // which need not be zero.
    background->x = float(s.screenLeft + s.screenWidth / 2);
    background->y = float(s.screenTop + s.screenHeight / 2);
    group.insert(background);
}

std::shared_ptr<CoinStackIcon> addHeader(Widgets& widgets, const ScreenMetrics& s,
                                         eng::Group& group, const Bands& bands, int puzzleNumber,
                                         int64_t coins, std::function<void()> back,
                                         std::function<void()> coinsTap) {
    auto bar = widgets.image("images/header_green_320x50.png", float(s.screenWidth), kHeaderHeight);
    bar->x = float(s.screenLeft + s.screenWidth / 2);
    bar->y = bands.header;
    group.insert(bar);

    auto star = widgets.image("images/progress_star_red_172.png", kStarSize, kStarSize);
    star->x = float(s.centerX);
    star->y = bands.header;
    group.insert(star);
    auto label = widgets.text(5, 30, std::to_string(puzzleNumber));
    auto [sx, sy] = starNumberScale(puzzleNumber);
    label->xScale = sx;
    label->yScale = sy;
    label->x = float(s.centerX);
    // Added, not assigned: the y the label arrives with is kept as an offset from the band's
    // centre.
    label->y += bands.header;
    label->name = "puzzle number";
    group.insert(label);

    auto backButton = widgets.image("images/back_button_198x157.png", kBackWidth, kBackHeight);
    backButton->name = "back button";
    backButton->x = float(s.screenLeft) + 4 + kBackWidth / 2;
    backButton->y = bands.header;
    widgets.attachPressHandler(
        backButton, backButton, [] { return true; }, std::move(back));
    group.insert(backButton);

    auto icon = widgets.coinStackIcon(group, std::to_string(coins), std::move(coinsTap));
    icon->name = "coin icon";
    // Half the popped width is kept free at the right edge, so the icon has room there at that
    // width too.
    icon->x = float(s.screenRight) - CoinStackIcon::kPoppedWidth / 2;
    icon->y = bands.header;
    return icon;
}

std::string creditLine(const Thing& thing, Log& log) {
    // The order matters: kNone is answered before creditSuffix() is asked, so only a source with
    // no suffix of its own falls through to the log.
    if (thing.source == PictureSource::kNone) return kAppName;
    if (auto suffix = thing::creditSuffix(thing.source)) return thing.copyright + *suffix;
    log.show("ERROR: " + thing.name + " has source " + std::to_string(int(thing.source)));
    return "ERROR";
}

void addFrameAndCredit(Widgets& widgets, const ScreenMetrics& s, eng::Group& group,
                       const Bands& bands, const std::string& credit) {
    const float centerX = float(s.centerX);
    auto frame =
        widgets.image("images/picture_frame_512.png", kFramedPictureHeight, kFramedPictureHeight);
    frame->x = centerX - 1;
    frame->y = bands.picture - 1;
    group.insert(frame);

    eng::TextStyle style;
    style.font = Fonts::fontFile(Fonts::kPlain);
    style.size = 10;
    auto creditText = widgets.engine().video().newText(style, credit);
    creditText->name = "credit";
    creditText->color = colors::kWhite;
    creditText->alpha = 0.35f;
    creditText->rotation = -90;
    // Turned by -90, the line runs along the picture's right side; x is its centre line, 11 beyond
    // the picture's edge, while y centres it on the picture.
    creditText->x = centerX + QuestionCover::kPictureSize / 2 + kCreditGap;
    creditText->y = bands.picture;
    group.insert(creditText);
}

std::shared_ptr<eng::Image> addHintButton(Widgets& widgets, const ScreenMetrics& s,
                                          eng::Group& group, const Bands& bands,
                                          std::function<bool()> enabled,
                                          std::function<void()> action) {
    auto button =
        widgets.image("images/hint_button_74x154.png", kHintButtonWidth, kHintButtonHeight);
    button->name = "hint button";
    // Uses the same sum as rackLeft(), so the button's right edge lies as far right of the centre
    // as the first tile's left edge lies left of it.
    button->x = rackLeft(s) + kTileSize * kTilesPerRow + kHintButtonGap + kHintButtonWidth / 2;
    button->y = bands.rackMiddle + kHintButtonDrop;
    widgets.attachPressHandler(button, button, std::move(enabled), std::move(action));
    group.insert(button);
    return button;
}

std::shared_ptr<Button> addContinueButton(Buttons& buttons, const ScreenMetrics& s,
                                          eng::Group& group, const Bands& bands, eng::Scope& scope,
                                          std::function<void()> action) {
    ButtonOptions options;
    options.fontNum = Fonts::kGame;
    options.fontSize = 28;
    options.name = "Continue >";
    options.scope = &scope;
    auto button = buttons.newPlainText("Continue >", std::move(action), options);
    button->x = float(s.centerX);
    button->y = bands.rackMiddle;
    // Both isVisible and alpha hide it, so whoever shows it has to change both.
    button->isVisible = false;
    button->alpha = 0;
    group.insert(button);
    return button;
}

}  // namespace game::question
