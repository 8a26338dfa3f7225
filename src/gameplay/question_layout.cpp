#include "gameplay/question_layout.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "app.hpp"
#include "engine/graphics.hpp"
#include "gameplay/gameplay_utils.hpp"
#include "gameplay/question_cover.hpp"
#include "gameplay/question_pieces.hpp"
#include "state/progress.hpp"
#include "toolkit/buttons.hpp"
#include "toolkit/colors.hpp"
#include "toolkit/fonts.hpp"

namespace game::question {

namespace {

constexpr float kBandsHeight =
    kHeaderHeight + kMeterHeight + kFramedPictureHeight + kAnswerRowHeight + kRackHeight;
constexpr float kHintButtonWidth = 37, kHintButtonHeight = 77;
constexpr float kHintButtonGap = 2, kHintButtonDrop = 5;
constexpr float kBackWidth = 49.5f, kBackHeight = 39.25f;
constexpr float kStarSize = 43;
constexpr float kCreditGap = 11;

// The number in the header's star is squeezed to fit as it grows.
std::pair<float, float> starNumberScale(int number) {
    if (number < 10) return {0.65f, 0.55f};
    if (number < 100) return {0.6f, 0.5f};
    return {0.55f, 0.45f};
}

}  // namespace

Bands bandsFor(const ScreenMetrics& s) {
    Bands bands{};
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

float rackLeft(const ScreenMetrics& s) {
    return float(s.W2) - (kTileSize * NUM_TILES_PER_ROW + kHintButtonGap + kHintButtonWidth) / 2;
}

void addBackground(App& app, eng::Group& group) {
    const ScreenMetrics& s = app.screen;
    auto background = newImage(app, "images/background_green_blue_320x512.png",
                               float(s.screenWidth), float(s.screenHeight));
    background->x = float(s.screenLeft + s.screenWidth / 2);
    background->y = float(s.screenTop + s.screenHeight / 2);
    group.insert(background);
}

std::shared_ptr<CoinStackIcon> addHeader(App& app, eng::Group& group, const Bands& bands,
                                         int puzzleNumber, std::function<void()> back,
                                         std::function<void()> coins) {
    const ScreenMetrics& s = app.screen;
    auto bar = newImage(app, "images/header_green_320x50.png", float(s.screenWidth), kHeaderHeight);
    bar->x = float(s.screenLeft + s.screenWidth / 2);
    bar->y = bands.header;
    group.insert(bar);

    auto star = newImage(app, "images/progress_star_red_172.png", kStarSize, kStarSize);
    star->x = float(s.W2);
    star->y = bands.header;
    group.insert(star);
    auto label = newText(app, 5, 30, std::to_string(puzzleNumber));
    auto [sx, sy] = starNumberScale(puzzleNumber);
    label->xScale = sx;
    label->yScale = sy;
    label->x = float(s.W2);
    label->y += bands.header;
    label->name = "puzzle number";
    group.insert(label);

    auto backButton = newImage(app, "images/back_button_198x157.png", kBackWidth, kBackHeight);
    backButton->name = "back button";
    backButton->x = float(s.screenLeft) + 4 + kBackWidth / 2;
    backButton->y = bands.header;
    app.gameplayUtils->attachPressHandler(
        backButton, backButton, [] { return true; }, std::move(back));
    group.insert(backButton);

    auto icon = app.gameplayUtils->makeCoinStackIcon(
        group, std::to_string(app.progress->getCoins()), std::move(coins));
    icon->name = "coin icon";
    icon->x = float(s.screenRight) - CoinStackIcon::kPoppedWidth / 2;
    icon->y = bands.header;
    return icon;
}

void addFrameAndCredit(App& app, eng::Group& group, const Bands& bands, const Thing& thing) {
    const float W2 = float(app.screen.W2);
    auto frame =
        newImage(app, "images/picture_frame_512.png", kFramedPictureHeight, kFramedPictureHeight);
    frame->x = W2 - 1;
    frame->y = bands.picture - 1;
    group.insert(frame);

    eng::TextStyle style;
    style.font = Fonts::fontFile(0);
    style.size = 10;
    auto credit = app.engine().video().newText(style, app.gameplayUtils->getCopyrightString(thing));
    credit->name = "credit";
    credit->color = colors::white;
    credit->alpha = 0.35f;
    credit->rotation = -90;
    credit->x = W2 + QuestionCover::kPictureSize / 2 + kCreditGap;
    credit->y = bands.picture;
    group.insert(credit);
}

std::shared_ptr<eng::Image> addHintButton(App& app, eng::Group& group, const Bands& bands,
                                          std::function<bool()> enabled,
                                          std::function<void()> action) {
    auto button =
        newImage(app, "images/hint_button_74x154.png", kHintButtonWidth, kHintButtonHeight);
    button->name = "hint button";
    button->x = rackLeft(app.screen) + kTileSize * NUM_TILES_PER_ROW + kHintButtonGap +
                kHintButtonWidth / 2;
    button->y = bands.rackMiddle + kHintButtonDrop;
    app.gameplayUtils->attachPressHandler(button, button, std::move(enabled), std::move(action));
    group.insert(button);
    return button;
}

std::shared_ptr<Button> addContinueButton(App& app, eng::Group& group, const Bands& bands,
                                          std::function<void()> action) {
    ButtonOptions options;
    options.fontNum = 5;
    options.fontSize = 28;
    options.name = "Continue >";
    auto button = app.buttons->newPlainText("Continue >", std::move(action), options);
    button->x = float(app.screen.W2);
    button->y = bands.rackMiddle;
    button->isVisible = false;
    button->alpha = 0;
    group.insert(button);
    return button;
}

}  // namespace game::question
