/*
 * Shows one modal dialog at a time and keeps the other requests in a queue. A request is either
 * opened at once or left waiting; opening lays out the dialog and inserts it in the stage's system
 * layer. A tap, press() and dismiss() all end in finish(), which takes the dialog down, calls the
 * callback and then opens the next request. While a dialog is up, shown_ and dialog_ are both set,
 * and finish() clears them together.
 */
#include "engine/alert.hpp"

#include <algorithm>

namespace eng {

namespace {

constexpr float kPanelWidth = 270;
constexpr float kPadding = 16;
constexpr float kButtonHeight = 44;
constexpr float kTitleSize = 17, kMessageSize = 14, kButtonSize = 16;
constexpr Color kHairline{0.8f, 0.8f, 0.8f, 1};
constexpr Color kButtonColor{0.0f, 0.45f, 0.9f, 1};
constexpr Color kPressed{0.5f, 0.5f, 0.5f, 0.15f};

// Anchors at 0 make x and y the top left corner, which the layout in build() counts on.
std::shared_ptr<Rect> box(float x, float y, float w, float h, Color fill) {
    auto r = std::make_shared<Rect>(w, h);
    r->anchorX = r->anchorY = 0;
    r->x = x;
    r->y = y;
    r->fill = fill;
    return r;
}

}  // namespace

Alert::Alert(Stage& stage, Graphics& graphics, AlertFonts fonts)
    : stage_(stage), graphics_(graphics), fonts_(std::move(fonts)) {}

Alert::~Alert() {
    // The buttons' touch handlers hold a plain pointer to this alert, so the dialog must not stay
    // on the stage after it.
    if (dialog_) dialog_->removeSelf();
}

void Alert::show(const std::string& title, const std::string& message,
                 std::vector<std::string> buttons, Callback done) {
    // At least one button is needed: build() divides the panel width by their number.
    if (buttons.empty()) buttons.push_back("OK");
    Request request{{title, message, std::move(buttons)}, std::move(done)};
    if (shown_ || finishing_)
        queue_.push_back(std::move(request));
    else
        open(std::move(request));
}

std::optional<Alert::Info> Alert::current() const {
    if (!shown_) return std::nullopt;
    return shown_->info;
}

bool Alert::press(const std::string& label) {
    if (!shown_) return false;
    const auto& buttons = shown_->info.buttons;
    // With equal labels the first one wins. The position counts from 0 and the callback from 1, so
    // the second of two buttons reports 2.
    const auto it = std::find(buttons.begin(), buttons.end(), label);
    if (it == buttons.end()) return false;
    finish(static_cast<int>(it - buttons.begin()) + 1);
    return true;
}

bool Alert::dismiss() {
    if (!shown_) return false;
    finish(0);
    return true;
}

void Alert::open(Request request) {
    // Built before the move on the next line, which empties the request.
    dialog_ = build(request.info);
    shown_ = std::move(request);
    stage_.system().insert(dialog_);
}

void Alert::finish(int button) {
    // The request is taken out and the dialog removed before the callback runs, so inside it
    // current() is empty and press() and dismiss() return false.
    Request done = std::move(*shown_);
    shown_.reset();
    dialog_->removeSelf();
    dialog_.reset();
    // An alert shown by the callback waits behind those already waiting.
    finishing_ = true;
    if (done.done) done.done(button);
    finishing_ = false;
    // With nothing else waiting, an alert shown by the callback opens here, as soon as the
    // callback returns.
    if (!shown_ && !queue_.empty()) {
        Request next = std::move(queue_.front());
        queue_.pop_front();
        open(std::move(next));
    }
}

ObjectPtr Alert::button(const std::string& label, int index, float x, float y, float w, float h) {
    auto group = std::make_shared<Group>();
    group->name = "alert button " + label;
    auto area = box(x, y, w, h, {0, 0, 0, 0});
    // The area is fully transparent until pressed, so it is marked to take touches all the same.
    area->isHitTestable = true;
    group->insert(area);
    auto text = graphics_.newText({fonts_.regular, kButtonSize, w - 8, TextAlign::kCenter}, label);
    text->x = x + w / 2;
    text->y = y + h / 2;
    text->color = kButtonColor;
    group->insert(text);
    // The handler is stored in the group itself; a shared pointer to the group in it would be a
    // cycle that keeps both alive.
    std::weak_ptr<Group> weak = group;
    group->onTouch = [this, weak, area, index](const TouchEvent& e) {
        // Holds the group while the handler runs, since finish() drops the dialog that owns it.
        auto self = weak.lock();
        if (!self) return true;
        const bool inside = area->contentBounds().contains(e.x, e.y);
        area->fill = inside && e.phase != TouchPhase::kEnded ? kPressed : Color{0, 0, 0, 0};
        // With the focus, the button still hears a finger that slides off it. The shade then goes,
        // and letting go outside presses nothing.
        if (e.phase == TouchPhase::kBegan) stage_.setFocus(self);
        if (e.phase == TouchPhase::kEnded || e.phase == TouchPhase::kCancelled) {
            // The focus is given up before finish() removes the button that has it.
            stage_.setFocus(nullptr);
            if (e.phase == TouchPhase::kEnded && inside) finish(index);
        }
        return true;
    };
    return group;
}

std::shared_ptr<Group> Alert::build(const Info& info) {
    auto dialog = std::make_shared<Group>();
    dialog->name = "alert";
    // Wide enough for any letterbox margin; it takes every touch that misses the buttons.
    auto dim = box(-2000, -2000, 4320, 4480, {0, 0, 0, 0.4f});
    dim->onTouch = [](const TouchEvent&) { return true; };
    dialog->insert(dim);

    const float inner = kPanelWidth - 2 * kPadding;
    auto title =
        graphics_.newText({fonts_.bold, kTitleSize, inner, TextAlign::kCenter}, info.title);
    title->color = {0, 0, 0, 1};
    std::shared_ptr<Text> message;
    // For a title 20 high and a message 30 high: 16 + 20 + 16 = 52, then 30 + 8 makes 90, and one
    // row of buttons makes 134. The message starts 8 below the title, which leaves 16 above the
    // buttons.
    float height = kPadding + title->height() + kPadding;
    if (!info.message.empty()) {
        message = graphics_.newText({fonts_.regular, kMessageSize, inner, TextAlign::kCenter},
                                    info.message);
        message->color = {0.2f, 0.2f, 0.2f, 1};
        height += message->height() + kPadding / 2;
    }
    // Buttons side by side when every label fits its share of the row, else one under another.
    const size_t n = info.buttons.size();
    bool row = true;
    for (const std::string& label : info.buttons) {
        // Two buttons get 135 each, so a label may be up to 119 wide; with three it is 90 and 74.
        // One label too wide stacks them all.
        const float w = graphics_.measureText({fonts_.regular, kButtonSize}, label).width;
        row = row && w + 16 <= kPanelWidth / n;
    }
    const float buttonsHeight = row ? kButtonHeight : kButtonHeight * n;
    height += buttonsHeight;

    // The panel is centred on 160, 240: left is 25, and a height of 134 gives a top of 173.
    const float left = 160 - kPanelWidth / 2, top = 240 - height / 2;
    auto panel = box(left, top, kPanelWidth, height, {1, 1, 1, 1});
    panel->cornerRadius = 12;
    dialog->insert(panel);
    title->anchorY = 0;
    title->x = 160;
    title->y = top + kPadding;
    dialog->insert(title);
    if (message) {
        message->anchorY = 0;
        message->x = 160;
        message->y = title->y + title->height() + kPadding / 2;
        dialog->insert(message);
    }
    const float buttonsTop = top + height - buttonsHeight;
    for (size_t i = 0; i < n; ++i) {
        const float w = row ? kPanelWidth / n : kPanelWidth;
        const float x = row ? left + w * i : left;
        const float y = row ? buttonsTop : buttonsTop + kButtonHeight * i;
        dialog->insert(box(x, y, w, 1, kHairline));
        // A line between neighbours in a row; the first button has the panel's edge on its left.
        if (row && i > 0) dialog->insert(box(x, y, 1, kButtonHeight, kHairline));
        dialog->insert(button(info.buttons[i], static_cast<int>(i) + 1, x, y, w, kButtonHeight));
    }
    return dialog;
}

}  // namespace eng
