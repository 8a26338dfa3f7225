/*
 * Builds the hint menu as a single group centred on the screen, with a dimming layer, a panel,
 * three priced rows, a link to more coins and a close button. show() assembles it at a tiny scale
 * and lets a timer start the growth; close() reverses that with a shrink that ends in destroy().
 * The closing_ flag ties these together, keeping a late timer or a second close from acting. Rows
 * only call the functions handed to show(), so tapping one does not by itself close the popup.
 */
#include "gameplay/hints_popup.hpp"

#include <algorithm>
#include <utility>

#include "engine/engine.hpp"
#include "engine/graphics.hpp"
#include "engine/stage.hpp"
#include "setup/screen.hpp"
#include "state/settings.hpp"
#include "toolkit/buttons.hpp"
#include "toolkit/coin_stack_icon.hpp"
#include "toolkit/colors.hpp"
#include "toolkit/fonts.hpp"
#include "toolkit/skin.hpp"
#include "toolkit/sounds.hpp"
#include "toolkit/string_extensions.hpp"
#include "toolkit/widgets.hpp"

namespace game {

namespace {

// Positions in the popup are measured from the panel's centre, so its edges lie at 144 units left
// and right and 127.5 above and below.
constexpr float kPanelWidth = 288, kPanelHeight = 255;
// A row is a bar from 125 units left of the centre to just inside the panel's right edge, its
// label at the left and the price icon over its right end.
constexpr float kRowLeft = -125;
// 288 / 2 - 9 = 135, which makes a row 260 units wide, from -125 to 135.
constexpr float kRowRight = kPanelWidth / 2 - 9;
constexpr float kLabelInset = 10;
constexpr float kLabelToPrice = 4;
constexpr float kRowFontSize = 22;
constexpr float kPriceWidth = 75;  // the coin stack icon
constexpr float kCloseWidth = 34, kCloseHeight = 36, kCloseInset = 2;
constexpr float kDisabledAlpha = 0.5f;

}  // namespace

// Only references are kept, so everything passed in must outlive this object and the popups it
// shows.
HintsPopup::HintsPopup(eng::Engine& engine, const ScreenMetrics& screen, const Skin& skin,
                       Buttons& buttons, Settings& settings, Widgets& widgets)
    : engine_(engine),
      screen_(screen),
      skin_(skin),
      buttons_(buttons),
      settings_(settings),
      widgets_(widgets) {}

HintsPopupGroup::HintsPopupGroup(HintsPopup& module, eng::Scope& scope,
                                 std::function<void()> onClose)
    : module_(module), scope_(scope), onClose_(std::move(onClose)) {}

std::shared_ptr<HintsPopupGroup> HintsPopup::show(eng::Scope& scope, eng::Group* group,
                                                  std::function<void()> onClose,
                                                  bool uncoverAvailable, bool revealAvailable,
                                                  bool removeAvailable, HintActions actions) {
    engine_.services().logEvent("hints_popup.show()");
    auto popup = std::make_shared<HintsPopupGroup>(*this, scope, std::move(onClose));
    popup->name = "hints popup";
    popup->x = float(screen_.centerX);
    popup->y = float(screen_.centerY);

    auto dim = std::make_shared<eng::Rect>(float(screen_.screenWidth), float(screen_.screenHeight));
    dim->fill = colors::kBlack;
    dim->alpha = 0.8f;
    // Consumes every touch that reaches the dimming, so the screen behind does not react while the
    // popup is up.
    dim->onTouch = [](const eng::TouchEvent&) { return true; };
    popup->dimming = dim;
    // Inserted first so that the panel and the controls lie over it. As a child of the popup it
    // also grows and shrinks with them.
    popup->insert(dim);

    auto panel = std::make_shared<eng::Rect>(kPanelWidth, kPanelHeight);
    panel->fill = colors::kBlack;
    panel->cornerRadius = 5;
    panel->strokeColor = colors::kLightGray;
    panel->strokeWidth = 3;
    popup->panel = panel;
    popup->insert(panel);

    addCloseButton(*popup);

    eng::TextStyle style;
    style.font = Fonts::fontFile(Fonts::kGame);
    style.size = 30;
    popup->title = engine_.video().newText(style, "Need a Hint?");
    popup->title->color = colors::kYellow;
    popup->title->y = -103;
    popup->insert(popup->title);

    // One size for the three labels: the largest, up to 22, at which each clears its price.
    float fontSize = kRowFontSize;
    // 135 + 125 - 10 - 4 - 75 = 171 units for a label. It starts at -115 and may reach 56, which
    // leaves the 4-unit gap before the price icon's left edge at 60.
    const float labelRoom = kRowRight - kRowLeft - kLabelInset - kLabelToPrice - kPriceWidth;
    // These texts must match the labels given to addRow() below, or the shared size would be
    // measured on the wrong words.
    for (const char* label : {"Uncover picture", "Reveal a Letter", "Remove Letters"}) {
        fontSize = std::min(fontSize,
                            float(strings::getFontSizeThatFit(label, kRowFontSize, labelRoom, 5,
                                                              Fonts::textWidth(engine_.video()))));
    }
    // The last two arguments are filled in by addRow(), so the popup's fields give access to each
    // row's button and price. Rows are 50 units apart.
    addRow(*popup, "Uncover picture", "cost_for_uncover_picture", 50, -60, fontSize,
           uncoverAvailable, actions.revealFullPic, popup->uncoverBtn, popup->uncoverStack);
    addRow(*popup, "Reveal a Letter", "cost_for_reveal_letter", 50, -10, fontSize, revealAvailable,
           actions.revealCorrectLetter, popup->revealLetterBtn, popup->revealStack);
    addRow(*popup, "Remove Letters", "cost_for_remove_letters", 75, 40, fontSize, removeAvailable,
           actions.removeUselessLetters, popup->removeLettersBtn, popup->removeStack);

    ButtonOptions coinsOptions;
    coinsOptions.fontNum = Fonts::kGame;
    coinsOptions.fontSize = 22;
    coinsOptions.scope = &scope;
    popup->getCoinsBtn =
        buttons_.newPlainText("Get More Coins", actions.showCoinsPurchasePopup, coinsOptions);
    popup->getCoinsBtn->y = 95;
    popup->insert(popup->getCoinsBtn);

    // Without a group the caller must keep the returned pointer, because the timer below holds the
    // popup only weakly.
    if (group) group->insert(popup);
    popup->xScale = popup->yScale = kSmall;
    std::weak_ptr<HintsPopupGroup> weak = popup;
    // The growth waits for a timer tick, by which time the popup may be gone or closing; then
    // neither the sound nor the tween starts. The scope is captured by reference and must still
    // exist when the timer fires.
    scope.replace("hints_popuphow", engine_.timers().performWithDelay(0, [this, weak, &scope](int) {
        auto self = weak.lock();
        if (!self || self->closing_) return;
        widgets_.sounds().play("popup", 3);
        scope.replace("popupGrow", engine_.transitions().to(self, eng::TweenProps().setScale(1),
                                                            eng::TransitionOptions(kGrowMs)));
    }));
    return popup;
}

void HintsPopup::addRow(HintsPopupGroup& popup, const char* label, const char* costSetting,
                        int defaultCost, float y, float fontSize, bool available,
                        std::function<void()> action, std::shared_ptr<Button>& button,
                        std::shared_ptr<CoinStackIcon>& stack) {
    const float rowWidth = kRowRight - kRowLeft;
    ButtonOptions options;
    options.fontNum = Fonts::kGame;
    options.fontSize = fontSize;
    options.bgColor = colors::kGlimmerloPurple;
    options.disabled = !available;
    options.alphaWhenDisabled = kDisabledAlpha;
    options.fixedWidth = rowWidth;
    // Based on the full 22 units and not on the fitted size, so the bar stays about 36.7 units
    // high even when the labels shrink.
    options.fixedHeight = kRowFontSize * 5 / 3;
    options.textAnchorX = 0;
    // The text is anchored by its left end and offset from the button's centre: -260 / 2 + 10 =
    // -120, which is 10 units inside the bar.
    options.textOffsetX = -rowWidth / 2 + kLabelInset;
    options.scope = &popup.scope_;
    // The action is copied here, not moved, because the price icon below needs it too.
    button = buttons_.newPlainText(label, action, options);
    button->x = kRowLeft + rowWidth / 2;
    button->y = y;
    popup.insert(button);

    // The price is read once, while the row is built; a setting changed later does not alter the
    // number on an open popup.
    int cost = settings_.getInt(costSetting, defaultCost);
    // Tapping the price does the same as tapping the bar. An unavailable row gives the icon no
    // function, matching the disabled button.
    stack = widgets_.coinStackIcon(popup, std::to_string(cost), available ? action : nullptr);
    stack->name = std::string(label) + " price";
    stack->x = kRowRight - kPriceWidth / 2;
    stack->y = y;
    if (!available) stack->alpha = kDisabledAlpha;
}

void HintsPopup::addCloseButton(HintsPopupGroup& popup) {
    auto& graphics = engine_.video();
    std::shared_ptr<eng::DisplayObject> button = graphics.newImage(
        skin_.closeDialogButton.file, eng::Area::kResources, kCloseWidth, kCloseHeight);
    // A plain rectangle of the same size stands in when the skin's picture cannot be loaded, so
    // the popup can still be closed.
    if (!button) button = std::make_shared<eng::Rect>(kCloseWidth, kCloseHeight);
    button->name = "hints close";
    // 144 - 2 - 17 = 125 across and -127.5 + 2 + 18 = -107.5 down, the panel's top right corner.
    button->x = kPanelWidth / 2 - kCloseInset - kCloseWidth / 2;
    button->y = -kPanelHeight / 2 + kCloseInset + kCloseHeight / 2;
    // The button holds this handler and the popup holds the button, so shared pointers to either
    // would form a cycle. The button is captured weakly and the popup as a plain pointer.
    std::weak_ptr<eng::DisplayObject> weakButton = button;
    HintsPopupGroup* owner = &popup;
    button->onTouch = [this, weakButton, owner](const eng::TouchEvent& event) {
        // The locked pointer also keeps the button alive until the handler returns, even if
        // closing the popup removes it.
        auto self = weakButton.lock();
        if (!self) return false;
        auto& stage = engine_.stage();
        switch (event.phase) {
            case eng::TouchPhase::kBegan:
                widgets_.sounds().play("snd_button");
                stage.setFocus(self);
                self->xScale = self->yScale = 1.1f;
                return true;
            case eng::TouchPhase::kMoved:
                return true;
            case eng::TouchPhase::kEnded:
                widgets_.sounds().play("snd_release", 1, true);
                // Focus and size are restored before close(), whose callback may tear down the
                // popup. The press counts wherever the finger lifts.
                stage.setFocus(nullptr);
                self->xScale = self->yScale = 1;
                owner->close();
                return true;
            case eng::TouchPhase::kCancelled:
                stage.setFocus(nullptr);
                self->xScale = self->yScale = 1;
                return true;
        }
        return false;
    };
    popup.closeBtn = button;
    popup.insert(button);
}

void HintsPopupGroup::close() {
    if (closing_) return;
    // Set before anything else so that a growth timer still waiting finds it and does nothing, and
    // so that a callback calling close() again returns at once.
    closing_ = true;
    auto& engine = module_.engine_;
    std::weak_ptr<HintsPopupGroup> weak =
        std::static_pointer_cast<HintsPopupGroup>(shared_from_this());
    // The completion takes a strong pointer before destroy(), because leaving the parent group may
    // drop the last other reference.
    eng::TransitionOptions options(HintsPopup::kShrinkMs);
    options.onComplete = [weak] {
        if (auto self = weak.lock()) self->destroy();
    };
    // A growth still running would compete with the shrink for the same scale, so it is stopped
    // first.
    engine.transitions().cancel(scope_.transitionNamed("popupGrow"));
    scope_.replace(
        "hints_popupshrink",
        engine.transitions().to(shared_from_this(), eng::TweenProps().setScale(HintsPopup::kSmall),
                                options));
    // The function is moved out before it runs, since it may call destroy(), which clears onClose_
    // and would otherwise delete the function in mid-call. It runs as the shrink starts, not when
    // it ends.
    auto onClose = std::move(onClose_);
    onClose_ = nullptr;
    if (onClose) onClose();
}

// Takes the popup down without animation. Called directly, it discards the on-close function
// without running it; after close() that function has already been taken. Setting closing_ also
// stops a growth timer that has yet to fire.
void HintsPopupGroup::destroy() {
    closing_ = true;
    onClose_ = nullptr;
    removeAll();
    removeSelf();
}

}  // namespace game
