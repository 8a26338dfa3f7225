/*
 * Lays out sample widgets when the scene is created, then opens a popup, a toast and log lines
 * once the scene has appeared. Button and popup callbacks report back through the same toast. The
 * popup is remembered weakly from show to hide, so hide can tell whether it still exists before it
 * takes it down.
 */
#include "toolkit/showcase.hpp"

#include "toolkit/buttons.hpp"
#include "toolkit/colors.hpp"
#include "toolkit/log.hpp"
#include "toolkit/particles.hpp"
#include "toolkit/popups.hpp"
#include "toolkit/text_effects.hpp"
#include "toolkit/toast.hpp"

namespace game {

void registerShowcase(eng::SceneManager& scenes, const ShowcaseModules& modules) {
    // The lambda copies a record of references, so each scene made later uses the same modules,
    // and these must outlive the registration.
    scenes.registerScene(Showcase::kName,
                         [modules] { return std::make_unique<Showcase>(modules); });
}

void Showcase::create(eng::Group& view) {
    const auto& screen = m_.screen;
    auto bg = std::make_shared<eng::Rect>(static_cast<float>(screen.screenWidth),
                                          static_cast<float>(screen.screenHeight));
    // With the anchor at 0, x and y give the top-left corner, so the rectangle starts at the
    // screen's own left and top, which need not be 0.
    bg->anchorX = bg->anchorY = 0;
    bg->x = static_cast<float>(screen.screenLeft);
    bg->y = static_cast<float>(screen.screenTop);
    bg->fill = colors::kGlimmerloPurple;
    bg->name = "background";
    view.insert(bg);

    auto wrapped = m_.textEffects.newTextWithWrap(
        &view, "A word-wrapped text: each line takes as many words as fit its width.", 170, 9, 14,
        18, colors::kLightYellow, true);
    wrapped->name = "wrapped text";
    wrapped->x = 100;
    wrapped->y = 400;

    ButtonOptions plain;
    plain.group = &view;
    plain.fontSize = 18;
    auto plainButton = m_.buttons.newPlainText(
        "Plain button", [this] { m_.toast.show("Plain button pressed"); }, plain);
    plainButton->x = 95;
    plainButton->y = 360;

    ButtonOptions graphical;
    graphical.group = &view;
    // A quarter of the 311 by 140 in the image's name, which keeps the proportions.
    graphical.fixedWidth = 77.75f;
    graphical.fixedHeight = 35;
    graphical.name = "Send";
    auto imageButton = m_.buttons.newGraphical(
        "images/mirel_button_send_311x140.png",
        [this] { m_.toast.show("Graphical button pressed"); }, graphical);
    imageButton->x = 240;
    imageButton->y = 360;

    EmitterOptions sparks;
    sparks.name = "sparkle";
    sparks.directoryPrefix = "particles/";
    // The emitter can come back null; the screen then goes without it.
    if (auto emitter = m_.particles.newEmitter(&view, sparks)) {
        emitter->x = 255;
        emitter->y = 470;
    }
}

void Showcase::show(eng::Phase phase) {
    // Acting in one phase alone keeps the popup and the messages from appearing twice for one
    // entry.
    if (phase != eng::Phase::kDid) return;
    PopupOptions o;
    o.type = "sample";
    o.title = "A generic popup";
    o.titleColor = colors::kGlimmerloPurple;
    o.text = "A title, a wrapped and centred text, and the ok and cancel buttons.";
    o.textColor = colors::kDarkGray;
    o.okTextColor = colors::kGlimmerloOrange;
    o.cancelText = "Cancel";
    o.cancelTextColor = colors::kGray;
    o.okCallBackFn = [this] { m_.toast.show("Ok pressed"); };
    o.cancelCallBackFn = [this] { m_.toast.show("Cancel pressed"); };
    popup_ = m_.popups.newPopup(o);

    m_.toast.show("A toast over everything");
    LogOptions stay;
    stay.time = 0;  // the samples stay until tapped
    for (const char* line : {"First log line", "Second log line", "Third log line"})
        m_.log.show(line, stay);
}

void Showcase::hide(eng::Phase phase) {
    if (phase != eng::Phase::kWill) return;
    // The player may have closed the popup already, in which case the lock gives null. As pop()
    // takes no argument, the comparison makes sure that the top popup is this one and not another
    // opened over it.
    if (auto popup = popup_.lock())
        if (m_.popups.getTopPopup() == popup) m_.popups.pop();
}

}  // namespace game
