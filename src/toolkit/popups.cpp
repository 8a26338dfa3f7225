/*
 * Keeps the stack of open popups and builds the generic popup that goes on it. newPopup pushes the
 * popup, lays its parts out downwards from the screen centre, shifts the block up by half its
 * height, and then sizes a background to fit. Closing goes through pop, which takes the top popup
 * off the display and the stack before calling its onPopped handler. That handler also removes the
 * dimmer, which lies outside the popup group. showModalText builds on newPopup and wraps the
 * handler to learn whether the question was answered.
 */
#include "toolkit/popups.hpp"

#include <algorithm>

#include "engine/console.hpp"
#include "toolkit/buttons.hpp"
#include "toolkit/colors.hpp"
#include "toolkit/fonts.hpp"
#include "toolkit/state_report.hpp"
#include "toolkit/string_extensions.hpp"

namespace game {

namespace {
const char* flagText(std::optional<bool> flag) {
    if (!flag) return "nil";
    return *flag ? "true" : "false";
}
}  // namespace

// The report callback captures this, so this object must exist whenever the report calls it.
Popups::Popups(StateReport& report, eng::Video& video, eng::Stage& stage, Buttons& buttons,
               const Fonts& fonts, const Skin& skin, const ScreenMetrics& screen)
    : video_(video), stage_(stage), buttons_(buttons), fonts_(fonts), skin_(skin), screen_(screen) {
    // Scripts see the open popups, bottom first, by type.
    report.add([this](eng::Json& state) {
        eng::Json types = eng::Json::array();
        for (const auto& p : stack_) types.push_back(p->type);
        state["popups"] = types;
    });
}

// Only stacks the popup; putting it on the display is up to its builder. A null pointer is
// ignored.
void Popups::push(const std::shared_ptr<Popup>& popup) {
    if (popup) stack_.push_back(popup);
}

void Popups::pop(std::optional<bool> usedBackKey) {
    if (stack_.empty()) {
        eng::consoleLine(
            std::string("popups.pop() called but #popupStack==0, usedHardwareBackButton=") +
            flagText(usedBackKey));
        return;
    }
    // This local reference keeps the popup alive after the stack lets go of it. The handler runs
    // last, so it sees the stack without this popup and can push another one.
    std::shared_ptr<Popup> top = stack_.back();
    top->removeSelf();
    stack_.pop_back();
    if (top->onPopped) {
        auto onPopped = top->onPopped;  // a copy: the handler may clear its own field
        onPopped(usedBackKey);
    }
}

// The stack is tested again after each pop, so a popup pushed by an onPopped handler is popped as
// well.
void Popups::popOffAll(std::optional<bool> usedBackKey) {
    while (!stack_.empty()) pop(usedBackKey);
}

std::shared_ptr<Popup> Popups::getTopPopup() const {
    return stack_.empty() ? nullptr : stack_.back();
}

std::optional<std::string> Popups::getTypeOfTopPopup() const {
    if (stack_.empty()) return std::nullopt;
    return stack_.back()->type;
}

// Throughout the layout y is the top of the next part, starting at the screen centre. Each part
// that is added moves y down by its height and a gap, so y - cy ends up as the height of the
// block.
std::shared_ptr<Popup> Popups::newPopup(const PopupOptions& o) {
    auto& graphics = video_;
    const auto& screen = screen_;
    const Skin& skin = skin_;
    auto& overlay = stage_.overlay();

    auto popup = std::make_shared<Popup>();
    popup->type = o.type;
    popup->name = o.type.empty() ? "popup" : o.type;
    push(popup);

    // The dimmer goes into the overlay before the popup does and covers the whole screen. Removing
    // the popup does not remove it, hence the onPopped handler set at the end.
    auto dim = std::make_shared<eng::Rect>(static_cast<float>(screen.screenWidth),
                                           static_cast<float>(screen.screenHeight));
    dim->anchorX = dim->anchorY = 0;
    dim->x = static_cast<float>(screen.screenLeft);
    dim->y = static_cast<float>(screen.screenTop);
    dim->fill = colors::kBlack;
    dim->alpha = o.dimAlpha;
    dim->isHitTestable = true;
    dim->name = "dimmer";
    dim->onTouch = [](const eng::TouchEvent&) { return true; };
    overlay.insert(dim);
    popup->dimming = dim;

    auto content = std::make_shared<eng::Group>();
    content->name = "content";
    popup->everythingGroup = content;
    popup->insert(content);

    int fontNum = o.fontNum.value_or(skin.defaultFont);
    float fontOffset = fonts_.ttfFontOffset(fontNum);
    std::string font = Fonts::fontFile(fontNum);
    const float cx = static_cast<float>(screen.centerX);
    const float cy = static_cast<float>(screen.centerY);
    // Gap between parts: 16 + 2 = 18 with the default options.
    const float S = o.fontSize + o.lineSpacingAdjust;
    float y = cy;
    // Handlers kept by the popup's own children hold it weakly. A shared pointer there would form
    // a cycle and the popup would never be freed.
    std::weak_ptr<Popup> weak = popup;

    if (!o.title.empty()) {
        eng::TextStyle style;
        style.font = font;
        // The font number argument is unused because the captured style already names the font.
        auto measure = [&](const std::string& t, double size, int) {
            eng::TextStyle probe = style;
            probe.size = static_cast<float>(size);
            return static_cast<double>(graphics.measureText(probe, t).width);
        };
        auto size = static_cast<float>(strings::getFontSizeThatFit(
            o.title, o.titleFontSize.value_or(o.fontSize), o.textWidth, fontNum, measure));
        style.size = size;
        auto title = graphics.newText(style, o.title);
        title->color = o.titleColor.value_or(colors::kWhite);
        title->anchorY = 0;
        title->x = cx;
        // The font's offset is scaled by the size actually chosen, which may differ from the one
        // asked for.
        title->y = y + fontOffset * size;
        title->name = "title";
        content->insert(title);
        popup->title = title;
        y += title->height() + S;
    }
    if (!o.image.empty() && o.directory) {
        auto image = graphics.newImage(o.image, *o.directory);
        if (image) {
            float scale = o.imageScale.value_or(1);
            // Leaves 20 units free across and 90 down. An image 400 wide on a screen 320 wide must
            // come down to 300: six steps of 0.95 bring it to about 294. The test for a positive
            // scale ends the loop when the scale is zero.
            auto tooBig = [&] {
                return image->width() * scale > screen.screenWidth - 20 ||
                       image->height() * scale > screen.screenHeight - 90;
            };
            while (scale > 0 && tooBig()) scale *= 0.95f;
            image->xScale = image->yScale = scale;
            // Kept so that the fitted scale can be found again after the image has been scaled for
            // other reasons.
            popup->imageOrigXScale = popup->imageOrigYScale = scale;
            image->anchorY = 0;
            image->x = cx;
            image->y = y;
            image->name = "image";
            if (o.imageCallBackFn) {
                auto fn = o.imageCallBackFn;
                bool dontPop = o.dontPop;
                image->onTouch = [weak, fn, dontPop](const eng::TouchEvent& e) {
                    if (e.phase != eng::TouchPhase::kBegan) return true;
                    auto p = weak.lock();
                    // Closing comes before fn, so a popup that fn opens is not the one popped. The
                    // locked pointer p keeps this popup alive until fn has returned.
                    if (p && !dontPop && p->close) p->close();
                    fn();
                    return true;
                };
            }
            content->insert(image);
            popup->image = image;
            y += image->height() * scale + S;
        }
    }
    if (!o.url.empty()) {
        // At most 400 each way: a screen 320 wide gives a view of 300. The view is placed by its
        // left edge, hence cx - w / 2 below.
        float w = std::min(400.0f, static_cast<float>(screen.screenWidth - 20));
        float h = std::min(400.0f, static_cast<float>(screen.screenHeight - 80));
        popup->webview = newWebView(o.url, w, h);
        popup->webview->x = cx - w / 2;
        popup->webview->y = y;
        content->insert(popup->webview);
        y += h + S;
    }
    if (!o.text.empty()) {
        eng::TextStyle style;
        style.font = font;
        style.size = o.fontSize;
        style.wrapWidth = o.textWidth;
        style.align = eng::TextAlign::kCenter;
        auto text = graphics.newText(style, o.text);
        text->color = o.textColor.value_or(colors::kWhite);
        if (o.embossed) {
            text->embossed = true;
            text->highlight = {0, 0, 0, 0.5f};
            text->shadow = {0, 0, 0, 0};
        }
        text->anchorY = 0;
        text->x = cx;
        text->y = y + fontOffset * o.fontSize;
        text->name = "text";
        content->insert(text);
        popup->text = text;
        // Only half a gap follows the text, 9 with the defaults, which brings the buttons closer
        // to it.
        y += text->height() + S / 2;
    }

    // Both buttons share this setup. Unless dontPop is set, a press closes the popup first and
    // then runs the callback, so the callback can open another popup on top.
    auto makeButton = [&](const std::string& label, const std::optional<eng::Color>& textColor,
                          const std::optional<eng::Color>& frameColor, bool frameless,
                          std::function<void()> callback) {
        ButtonOptions b;
        b.group = content.get();
        b.textColor = textColor.value_or(colors::kWhite);
        b.alphaWhenEnabled = 1;
        b.bgColor = frameColor.value_or(colors::kGray);
        b.frameless = frameless;
        b.fontSize = o.buttonFontSize.value_or(o.fontSize + 2);
        b.fontNum = fontNum;
        b.quiet = o.quiet;
        bool dontPop = o.dontPop;
        return buttons_.newPlainText(
            label,
            [weak, dontPop, callback] {
                auto p = weak.lock();
                if (p && !dontPop && p->close) p->close();
                if (callback) callback();
            },
            b);
    };
    std::shared_ptr<Button> ok, cancel;
    if (!o.okText.empty()) {
        ok = makeButton(o.okText, o.okTextColor, o.okBtnBgColor, o.okBtnFrameless, o.okCallBackFn);
        ok->x = cx;
        ok->y = y + ok->height() / 2;
        popup->okBtn = ok;
    }
    if (!o.cancelText.empty()) {
        cancel = makeButton(o.cancelText, o.cancelTextColor, o.cancelBtnBgColor,
                            o.cancelBtnFrameless, o.cancelCallBackFn);
        // With an ok button present, cancel takes its line; alone, it is centred half its height
        // below y.
        float line = ok ? ok->y : y + cancel->height() / 2;
        cancel->y = line + o.cancelYOffset;
        cancel->x = cx - 60 + o.cancelXOffset;
        // The two buttons sit 60 to either side of the centre. okXOffset has an effect only in
        // this case, since a lone ok button stays centred.
        if (ok) ok->x = cx + 60 + o.okXOffset;
        popup->cancelBtn = cancel;
    }
    if (ok) {
        y += ok->height();
        // A framed ok button takes one and a half times its height. At height 40 the block grows
        // by 60 and the buttons move down 10, leaving 10 above and 10 below.
        if (!o.okBtnFrameless) {
            ok->y += ok->height() / 4;
            if (cancel) cancel->y += cancel->height() / 4;
            y += ok->height() / 2;
        }
    }

    // The block sits around the screen's vertical centre.
    content->y -= (y - cy) / 2;

    // The background can be sized only now that the parts are placed. Width comes from the real
    // bounds, height from the running y: a block 100 high with the default margin gives a box of
    // 120, unless fixed sizes are given.
    eng::Bounds bounds = content->localBounds();
    float boxWidth = o.fixedWidth.value_or(bounds.width() + o.bgMargin);
    float boxHeight = o.fixedHeight.value_or((y - cy) + o.bgMargin);
    auto bg = std::make_shared<eng::Rect>(boxWidth, boxHeight);
    bg->x = cx;
    bg->y = cy;
    bg->cornerRadius = o.bgCornerRadius;
    bg->fill = o.bgColor.value_or(skin.dialogFillColor);
    bg->alpha = o.bgAlpha;
    bg->strokeWidth = o.bgStrokeWidth.value_or(skin.dialogStrokeWidth);
    bg->strokeColor = o.bgStrokeColor.value_or(skin.dialogStrokeColor);
    bg->name = "bg";
    // Index 0 puts the background behind the content, which was inserted earlier.
    popup->insert(0, bg);
    popup->bg = bg;

    overlay.insert(popup);
    popup->toFront();
    // Pops whatever is on top of the stack, so it must be called while this popup is the top one.
    popup->close = [this] { pop(); };
    std::weak_ptr<eng::DisplayObject> weakDim = dim;
    // Whoever replaces this handler has to call the old one too, or the dimmer stays on the
    // screen; showModalText does so.
    popup->onPopped = [weakDim](std::optional<bool>) {
        if (auto d = weakDim.lock()) d->removeSelf();
    };
    return popup;
}

// The panel is anchored at its top left corner, so the caller positions the view by that corner.
// The address is centred and wraps 10 short of either side.
std::shared_ptr<eng::Group> Popups::newWebView(const std::string& url, float width, float height) {
    auto view = std::make_shared<eng::Group>();
    view->name = "webview";
    auto page = std::make_shared<eng::Rect>(width, height);
    page->anchorX = page->anchorY = 0;
    page->fill = colors::kWhite;
    view->insert(page);
    eng::TextStyle style;
    style.font = Fonts::fontFile(Fonts::kPlain);
    style.size = 12;
    style.wrapWidth = width - 20;
    style.align = eng::TextAlign::kCenter;
    auto address = video_.newText(style, url);
    address->color = colors::kDarkGray;
    address->x = width / 2;
    address->y = height / 2;
    view->insert(address);
    return view;
}

std::shared_ptr<Popup> Popups::showModalText(eng::Group* /*parent*/, const std::string& text,
                                             float width, float height, float textWidth,
                                             std::function<void()> cancelCallBack, bool quiet,
                                             std::function<void()> okCallBack,
                                             const std::string& okLabel) {
    PopupOptions o;
    o.type = "modal_text";
    std::string shown = text;
    std::replace(shown.begin(), shown.end(), '|', '\n');
    o.text = shown;
    o.textWidth = textWidth;
    o.fixedWidth = width;
    o.fixedHeight = height;
    o.dimAlpha = 0.5f;
    o.textColor = colors::kDarkGray;
    o.okText = okLabel;
    o.okTextColor = colors::kGlimmerloPurple;
    o.cancelText = "Not now";
    o.cancelTextColor = colors::kGray;
    o.quiet = quiet;
    // The handlers below close the popup themselves, so that the answer is known when it goes.
    o.dontPop = true;
    // Shared between the ok handler and the onPopped handler, which are separate closures and
    // outlive this call.
    auto answered = std::make_shared<bool>(false);
    std::shared_ptr<Popup> popup;
    o.okCallBackFn = [this, answered, okCallBack] {
        *answered = true;
        // The flag must be set before this call, because pop runs onPopped at once and an unset
        // flag would start the cancel callback as well. okCallBack follows when the popup is
        // already gone.
        pop();
        if (okCallBack) okCallBack();
    };
    // Only pops: the cancel callback is started from onPopped, so the button, the back key and
    // popOffAll share one path and it runs once.
    o.cancelCallBackFn = [this] { pop(); };
    popup = newPopup(o);
    // Saves the handler newPopup installed, so that the replacement can still remove the dimmer.
    auto removeDimmer = popup->onPopped;
    popup->onPopped = [removeDimmer, answered, cancelCallBack](std::optional<bool> flag) {
        // The dimmer goes first, so cancelCallBack finds the old popup fully removed and may open
        // a new one.
        removeDimmer(flag);
        if (!*answered && cancelCallBack) cancelCallBack();
    };
    return popup;
}

}  // namespace game
