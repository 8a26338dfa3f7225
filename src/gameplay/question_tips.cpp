/*
 * Shows the tips as a chain: the OK button of one opens the next, and the last one calls done_.
 * The tip on screen is held in tip_, which is emptied before done_ runs, so showing() is already
 * false for the callback. The popups' callbacks capture this object, so it must outlive an open
 * tip.
 */
#include "gameplay/question_tips.hpp"

#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include "toolkit/colors.hpp"
#include "toolkit/fonts.hpp"
#include "toolkit/popups.hpp"

namespace game {

namespace {

struct Tip {
    const char* title;
    const char* text;
    const char* ok;
    float raise;
};
constexpr Tip kTips[] = {
    {"** How to Play **", "Scratch off the pic, then guess what it is.", "Tell Me More", 110},
    {"** TIP **", "The LESS you scratch, the MORE coins you earn.", "Tell Me More", 55},
    {"** TIP **", "Use coins to activate hints!", "Ok, let's play!", 0},
};

}  // namespace

QuestionTips::QuestionTips(Popups& popups) : popups_(popups) {}

void QuestionTips::start(std::function<void(bool dismissed)> done) {
    done_ = std::move(done);
    show(1);
}

void QuestionTips::close() {
    // Popped only when it is on top, as pop() would otherwise take another popup away.
    if (tip_ && popups_.getTopPopup() == tip_) popups_.pop();
    tip_.reset();
}

// Numbers count from 1, so tip 1 reads kTips[0] and tip 3 is the last.
void QuestionTips::show(int number) {
    const Tip& tip = kTips[number - 1];
    PopupOptions o;
    o.type = "tip";
    o.text = std::string(tip.title) + "\n" + tip.text;
    o.textWidth = 260;
    o.fontNum = Fonts::kRounded;
    o.fontSize = 22;
    o.textColor = colors::kLightBlue;
    o.bgColor = colors::kDarkGray;
    o.dimAlpha = 0.7f;
    o.okText = tip.ok;
    o.okTextColor = colors::kYellow;
    o.okCallBackFn = [this, number] {
        tip_.reset();
        if (number < int(std::size(kTips)))
            show(number + 1);
        else if (done_)
            done_(false);
    };
    tip_ = popups_.newPopup(o);
    tip_->name = "tip " + std::to_string(number);
    tip_->y -= tip.raise;
    // Dismissed with the back key, the tips give way to play at once.
    auto removeDimming = tip_->onPopped;
    // The popup's own handler is wrapped, not replaced, and runs first. Without the back key
    // nothing more happens here, so an OK press is not answered twice.
    tip_->onPopped = [this, removeDimming](std::optional<bool> usedBackKey) {
        if (removeDimming) removeDimming(usedBackKey);
        if (!usedBackKey.value_or(false)) return;
        tip_.reset();
        if (done_) done_(true);
    };
}

}  // namespace game
