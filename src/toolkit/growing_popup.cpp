/*
 * A screen-sized layer catches touches behind the popup, and a body group at the screen's centre
 * carries the content and does the growing and shrinking. A derived class fills the body through
 * addPanel and addText and calls open. Closing shrinks the body and then calls destroy, with
 * closing_ guarding against a second round.
 */
#include "toolkit/growing_popup.hpp"

#include <utility>

#include "engine/engine.hpp"
#include "engine/graphics.hpp"
#include "engine/stage.hpp"
#include "setup/screen.hpp"
#include "toolkit/colors.hpp"
#include "toolkit/fonts.hpp"
#include "toolkit/skin.hpp"
#include "toolkit/sounds.hpp"
#include "toolkit/widgets.hpp"

namespace game {

GrowingPopup::GrowingPopup(Widgets& widgets, const ScreenMetrics& s, const Skin& skin,
                           float dimAlpha, std::function<void()> onClose)
    : widgets_(widgets), skin_(skin), onClose_(std::move(onClose)) {
    auto dim = std::make_shared<eng::Rect>(s.screenWidth, s.screenHeight);
    dim->anchorX = dim->anchorY = 0;
    dim->x = s.screenLeft;
    dim->y = s.screenTop;
    dim->fill = colors::kBlack;
    dim->alpha = dimAlpha;
    // Returning true marks the touch as handled, so it doesn't reach what lies under the popup.
    dim->onTouch = [](const eng::TouchEvent&) { return true; };
    insert(dim);
    body_ = std::make_shared<eng::Group>();
    body_->x = s.centerX;
    body_->y = s.centerY;
    insert(body_);
}

void GrowingPopup::open() {
    // The body must start small, since the transition grows it from its current scale to 1.
    body_->xScale = body_->yScale = kPopupStartScale;
    widgets_.sounds().play("popup", 3);  // as loud as the hints popup's
    widgets_.engine().transitions().to(body_, eng::TweenProps().setScale(1),
                                       eng::TransitionOptions(kPopupGrowMs));
}

void GrowingPopup::close() {
    if (closing_) return;
    closing_ = true;
    // Moved into a local so that it runs once at most, and so that it outlives the popup's fields
    // if the callback destroys the popup.
    auto onClose = std::move(onClose_);
    eng::TransitionOptions shrink(kPopupGrowMs);
    // The popup may be gone before the shrink ends; a weak pointer neither keeps it alive nor
    // dangles. destroy is virtual, so a derived class's own cleanup runs here too.
    std::weak_ptr<eng::DisplayObject> self = weak_from_this();
    shrink.onComplete = [self] {
        if (auto me = std::dynamic_pointer_cast<GrowingPopup>(self.lock())) me->destroy();
    };
    widgets_.engine().transitions().to(body_, eng::TweenProps().setScale(kPopupStartScale), shrink);
    // Called last, after the shrink has started: if the callback calls destroy, that cancels the
    // shrink, and no field is touched afterwards.
    if (onClose) onClose();
}

// Works without close as well, but then onClose_ isn't called. Setting closing_ makes a later
// close do nothing, and the body's transitions are cancelled before its parts are removed.
void GrowingPopup::destroy() {
    closing_ = true;
    widgets_.engine().transitions().cancelAll(*body_);
    removeAll();
    removeSelf();
}

// Call it before addText, so that the panel lies under the texts.
void GrowingPopup::addPanel(float width, float height) {
    auto panel = std::make_shared<eng::Rect>(width, height);
    panel->fill = colors::kBlack;
    panel->strokeColor = colors::kLightGray;
    panel->strokeWidth = 3;
    panel->cornerRadius = 5;
    // Touches on the panel stop here too.
    panel->onTouch = [](const eng::TouchEvent&) { return true; };
    body_->insert(panel);
    // The close button on the panel's top-right corner.
    auto& skin = skin_.closeDialogButton;
    auto button = widgets_.engine().video().newImage(skin.file, eng::Area::kResources, skin.width,
                                                     skin.height);
    // Without the image the panel stays but has no button, so the popup then has to be closed from
    // code.
    if (!button) return;
    button->name = "close button";
    // The button overhangs the corner by a quarter of its size. On a 200 x 100 panel a 40 x 40
    // button is centred at (90, -40) and reaches x = 110.
    button->x = width / 2 - skin.width / 4;
    button->y = -height / 2 + skin.height / 4;
    // The button owns this handler, so a shared pointer inside it would keep the button alive
    // forever.
    std::weak_ptr<eng::Image> weakButton = button;
    button->onTouch = [this, weakButton](const eng::TouchEvent& e) {
        auto b = weakButton.lock();
        if (!b) return false;
        auto& stage = widgets_.engine().stage();
        if (e.phase == eng::TouchPhase::kBegan) {
            widgets_.sounds().play("snd_button");
            stage.setFocus(b);
            b->xScale = b->yScale = 1.1f;
        } else if (e.phase == eng::TouchPhase::kEnded || e.phase == eng::TouchPhase::kCancelled) {
            // A release counts only if the press began on this button and it still has the focus.
            // A cancelled touch restores the size and the focus but doesn't close the popup.
            if (stage.focus() != b) return true;
            widgets_.sounds().play("snd_release");
            stage.setFocus(nullptr);
            b->xScale = b->yScale = 1;
            if (e.phase == eng::TouchPhase::kEnded) close();
        }
        return true;
    };
    body_->insert(button);
}

std::shared_ptr<eng::Text> GrowingPopup::addText(const std::string& text, float size,
                                                 const eng::Color& color, float x, float y) {
    eng::TextStyle style;
    style.font = Fonts::fontFile(Fonts::kGame);
    style.size = size;
    auto t = widgets_.engine().video().newText(style, text);
    t->color = color;
    t->x = x;
    t->y = y;
    t->name = text;
    body_->insert(t);
    return t;
}

}  // namespace game
