/*
 * Runs the timed display that follows a solved puzzle. start keeps the stage, shows the overlay
 * and sets three timers whose delays grow with the coins; rake then moves the coins, the rack and
 * the caption, and showContinue brings in the button. Timers and transitions are handed to the
 * screen's scope, while stage_, overlay_ and caption_ hold the pieces between the steps until
 * clear.
 */
#include "gameplay/question_finish.hpp"

#include <utility>

#include "engine/engine.hpp"
#include "gameplay/question_pieces.hpp"
#include "gameplay/success_overlay.hpp"
#include "setup/screen.hpp"
#include "toolkit/buttons.hpp"
#include "toolkit/coin_stack_icon.hpp"
#include "toolkit/colors.hpp"
#include "toolkit/pulses.hpp"
#include "toolkit/widgets.hpp"

namespace game {

FinishSequence::FinishSequence(eng::Engine& engine, SuccessOverlay& overlays, Pulses& pulses,
                               Widgets& widgets, const ScreenMetrics& screen, eng::Scope& scope)
    : engine_(engine),
      overlays_(overlays),
      pulses_(pulses),
      widgets_(widgets),
      screen_(screen),
      scope_(scope) {}

void FinishSequence::start(FinishStage stage, int coins, std::function<void()> shown) {
    stage_ = std::move(stage);
    // For 4 coins D is 2400 ms: the raking starts then, the button at 2700 and shown runs at 2800.
    // With fewer than 3 coins shown comes before the button.
    const double D = coins * kPerCoinMs + kBaseMs;
    overlay_ = overlays_.show(scope_, *stage_.content, coins);
    overlay_->x = stage_.overlayX;
    overlay_->y = stage_.overlayY;
    overlay_->alpha = 0;
    auto& timers = engine_.timers();
    scope_.replace("question overlay",
                   engine_.transitions().to(overlay_, eng::TweenProps().setAlpha(1),
                                            eng::TransitionOptions(kOverlayFadeMs)));
    // The callback holds a bare this, so the sequence has to outlive its timers or see them
    // cancelled.
    scope_.replace("question rake", timers.performWithDelay(D, [this](int) { rake(); }));
    scope_.replace("question pay",
                   timers.performWithDelay(D + coins * kAddPerCoinMs,
                                           [shown = std::move(shown)](int) { shown(); }));
    scope_.replace("question continue",
                   timers.performWithDelay(D + kContinueAfterMs, [this](int) { showContinue(); }));
}

// Stops nothing that is pending: rake and showContinue dereference these pieces, so their timers
// must have run or been cancelled first.
void FinishSequence::clear() {
    stage_ = {};
    overlay_.reset();
    caption_.reset();
}

void FinishSequence::rake() {
    const ScreenMetrics& s = screen_;
    eng::Point icon = stage_.coinIcon->localToContent(0, 0);
    overlay_->rakeCoins(icon.x, icon.y);
    overlay_->fadeScoreText();
    eng::TransitionOptions slide(kSlideMs);
    std::weak_ptr<eng::Group> rack = stage_.rack;
    // Held weakly, so the end of the slide neither keeps the rack alive nor touches one already
    // gone.
    slide.onComplete = [rack] {
        if (auto r = rack.lock()) r->isVisible = false;
    };
    scope_.replace(
        "question rack slide",
        engine_.transitions().to(
            stage_.rack, eng::TweenProps().setX(float(s.screenLeft - s.screenWidth)), slide));
    stage_.trashButton->isVisible = false;
    showCaption();
}

void FinishSequence::showCaption() {
    const ScreenMetrics& s = screen_;
    caption_ = std::make_shared<eng::Group>();
    caption_->name = "caption";
    const float boxWidth = float(s.screenWidth) - 24;
    auto box = std::make_shared<eng::Rect>(boxWidth, question::kRackHeight / 2);
    box->fill = colors::kBlack;
    box->alpha = 0.5f;
    box->cornerRadius = 6;
    caption_->insert(box);
    auto text = widgets_.text(5, 20, stage_.caption, boxWidth - 12);
    text->color = colors::kWhite;
    caption_->insert(text);
    // Starts a full screen width beyond the right edge and slides in over kSlideMs, the same time
    // the rack takes to slide out.
    caption_->x = float(s.screenRight + s.screenWidth);
    caption_->y = stage_.captionY;
    stage_.content->insert(caption_);
    scope_.replace("question caption",
                   engine_.transitions().to(caption_, eng::TweenProps().setX(float(s.centerX)),
                                            eng::TransitionOptions(kSlideMs)));
}

void FinishSequence::showContinue() {
    const auto& button = stage_.continueButton;
    // The fade starts from the button's present alpha, so the button has to come in transparent
    // for the fade to show.
    button->isVisible = true;
    button->toFront();
    eng::TransitionOptions fade(kContinueFadeMs);
    std::weak_ptr<Button> weak = button;
    fade.onComplete = [this, weak] {
        auto b = weak.lock();
        if (!b) return;
        PulseFields& pulse = pulses_.pulseFields(b);
        // The pulse is set up only once the fade has ended, and its larger scale is the button's
        // full size.
        pulse.scaleBigger = 1;
        pulse.scaleSmaller = 0.9f;
        pulses_.pulseToBigger(b);
    };
    scope_.replace("question continue fade",
                   engine_.transitions().to(button, eng::TweenProps().setAlpha(1), fade));
}

}  // namespace game
