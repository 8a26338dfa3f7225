/*
 * Draws the title screen and decides where "Play!" leads: to the pack chooser, or straight to the
 * question screen when there is one pack. create() lays out the pictures, buttons and labels once,
 * while show() restarts the animation and, after the screen has appeared, clears the current pack
 * and puzzle, makes the Facebook offer, asks for friends' requests and refreshes the scores.
 * Facebook callbacks that may answer late hold on to the modules instead of the scene. The logo's
 * animations are kept in scope_ and end with hide().
 */
#include "menus/scene_title.hpp"

#include <string>
#include <utility>
#include <vector>

#include "content/gamedata.hpp"
#include "engine/engine.hpp"
#include "gameplay/current_puzzle.hpp"
#include "setup/config.hpp"
#include "setup/globals.hpp"
#include "setup/screen.hpp"
#include "social/fb_apprequests_popup.hpp"
#include "state/facebook_session.hpp"
#include "state/progress.hpp"
#include "state/settings.hpp"
#include "toolkit/buttons.hpp"
#include "toolkit/colors.hpp"
#include "toolkit/fonts.hpp"
#include "toolkit/popups.hpp"
#include "toolkit/pulses.hpp"
#include "toolkit/skin.hpp"
#include "toolkit/sounds.hpp"
#include "toolkit/utils.hpp"

namespace game {

// scope_ reads the engine from m_, which is declared first and so already filled; modules has been
// moved from.
SceneTitle::SceneTitle(TitleModules modules) : m_(std::move(modules)), scope_(m_.engine) {}

// The background goes in first and the labels last, so each later piece is inserted over the
// earlier ones.
void SceneTitle::create(eng::Group& view) {
    addBackground(view);
    m_.sounds.play("reveal");
    addLogo(view);
    addButtons(view);
    addFaintLabels(view);
}

namespace {
// Path and sizes are shared by decodeAhead() and the code that draws the pictures, so both ask for
// the same file at the same size. Changing one side alone would break that match.
const char* const kEmblem = "images/vek_logo_glowing_1024.png";
constexpr float kEmblemSize = 225;
const char* const kBackground = "images/background_green_blue_320x512.png";
constexpr float kBackgroundWidth = 320, kBackgroundHeight = 512;
}  // namespace

void SceneTitle::addBackground(eng::Group& view) {
    const auto& s = m_.screen;
    auto bg = m_.engine.video().newImage(kBackground, eng::Area::kResources, kBackgroundWidth,
                                         kBackgroundHeight);
    // Without the picture the screen simply goes on without a background.
    if (!bg) return;
    bg->name = "background";
    bg->x = s.centerX;
    bg->y = s.centerY;
    m_.utils.scaleToFillScreenPreserveAR(*bg);
    view.insert(bg);
}

// Static, so it can run before a SceneTitle exists; it needs nothing but the graphics.
void SceneTitle::decodeAhead(eng::Graphics& graphics) {
    graphics.decodeAhead(kEmblem, eng::Area::kResources, kEmblemSize, kEmblemSize);
    graphics.decodeAhead(kBackground, eng::Area::kResources, kBackgroundWidth, kBackgroundHeight);
}

void SceneTitle::addLogo(eng::Group& view) {
    const auto& s = m_.screen;
    auto& graphics = m_.engine.video();
    // The emblem glows behind the logo, at the centre.
    if (auto emblem = graphics.newImage(kEmblem, eng::Area::kResources, kEmblemSize, kEmblemSize)) {
        emblem->name = "emblem";
        emblem->x = s.centerX;
        emblem->y = s.centerY;
        view.insert(emblem);
        emblem_ = emblem;
    }
    // The picture's 422 by 217 divided by 1.75 gives 241.14 by 124, which keeps its proportions.
    auto logo =
        graphics.newImage("images/vek_logo_422x217.png", eng::Area::kResources, 241.14f, 124);
    if (!logo) return;
    logo->name = "logo";
    logo->x = s.centerX;
    logo->y = s.screenTop + 90;
    view.insert(logo);
    // Kept for animate(), which skips the logo's two steps when the picture was missing and logo_
    // is null.
    logo_ = logo;
}

// Both logo steps are started at once and kept apart by delay: growth runs from 0 to 500 ms, the
// logo rests at 1.2 until 660, and is back at 1 by 860. A shrink delay below 500 would make them
// overlap.
void SceneTitle::animate() {
    m_.pulses.pulseToSmaller(emblem_);
    if (!logo_) return;
    auto& transitions = m_.engine.transitions();
    scope_.stash("title logo grow",
                 transitions.to(logo_, eng::TweenProps().setScale(1.2f),
                                eng::TransitionOptions(kLogoGrowMs, 0, eng::easing::outQuad)));
    scope_.stash("title logo shrink",
                 transitions.to(logo_, eng::TweenProps().setScale(1),
                                eng::TransitionOptions(kLogoShrinkMs, kLogoShrinkDelayMs)));
}

void SceneTitle::addButtons(eng::Group& view) {
    const auto& s = m_.screen;
    std::vector<std::shared_ptr<Button>> column;
    ButtonOptions o;
    o.fontSize = 28;
    o.bgColor = colors::kGlimmerloOrange;  // the brand orange of the title's two buttons
    o.group = &view;
    o.scope = &scope_;
    column.push_back(m_.buttons.newPlainText(
        "Play!", [this] { play(); }, o));
    // Read once, when the buttons are made, so a later change of the setting shows only after the
    // screen is created again. Without the setting the button is there.
    if (m_.settings.getBool("showMoreApps", true))
        column.push_back(m_.buttons.newPlainText(
            "More Apps", [this] { moreApps(); }, o));
    // Evenly spaced between 70 below the centre and the bottom edge.
    double top = s.centerY + 70, span = s.screenBottom - top;
    // Dividing by the count plus one keeps the buttons off both ends. With a centre of 240 and a
    // bottom of 480, the span is 170 from 310: two buttons sit at about 367 and 423, a lone one at
    // 395.
    for (size_t i = 0; i < column.size(); ++i) {
        column[i]->x = static_cast<float>(s.centerX);
        column[i]->y = static_cast<float>(top + span * double(i + 1) / double(column.size() + 1));
    }
}

void SceneTitle::addFaintLabels(eng::Group& view) {
    const auto& s = m_.screen;
    // anchorX decides which way the text grows: 0 puts its left edge at x, 1 its right edge, so
    // both labels run inwards from their corners.
    auto label = [&](const std::string& text, float anchorX, double x) {
        eng::TextStyle style;
        style.font = Fonts::fontFile(Fonts::kPlain);
        style.size = 8;
        auto t = m_.engine.video().newText(style, text);
        t->anchorX = anchorX;
        t->anchorY = 0;
        t->x = static_cast<float>(x);
        t->y = static_cast<float>(s.screenTop + 2);
        t->alpha = 0.08f;
        t->name = text;
        view.insert(t);
    };
    label("v" + std::to_string(kAppVersion), 0, s.screenLeft + 2);
    label(m_.config.device.model + " (" + std::to_string(kFps) + ")", 1, s.screenRight - 2);
}

// The flag lets one press through for each showing; a second press before the scene has changed
// does nothing. show() clears it again.
void SceneTitle::play() {
    if (queuedGotoScene_) return;
    queuedGotoScene_ = true;
    auto& packs = m_.gamedata.packs;
    if (packs.size() > 1) {
        m_.engine.scenes().gotoScene("scene_choose_level");
        return;
    }
    if (packs.empty()) return;
    // A lone pack opens straight on the question screen.
    m_.current.pack = packs.front();
    // Cleared so that no puzzle from an earlier round goes along with the pack.
    m_.current.thing = nullptr;
    m_.engine.scenes().gotoScene("scene_question");
}

void SceneTitle::moreApps() {
    auto& services = m_.engine.services();
    services.logEvent("More Apps Button");
    services.logEvent("moreApps()");
    // The address is asked for at the press, not when the screen is made.
    services.openURL(m_.moreAppsAddress());
}

// Before the screen appears only the animation starts. The rest waits until it is showing, so
// popups open over a visible title.
void SceneTitle::show(eng::Phase phase) {
    if (phase == eng::Phase::kWill) {
        animate();
        return;
    }
    m_.afterShow();
    queuedGotoScene_ = false;
    m_.engine.scenes().removeHidden();
    // With no current pack, the chooser next opens by the first unfinished pack instead of the
    // last one played.
    m_.current.pack = nullptr;
    m_.current.thing = nullptr;
    offerFacebookConnect();
    showFriendsRequests();
    m_.progress.populateAllPackScoreVariables();
}

// The offer needs the setting switched on (off by default), a friend's gift above 0 coins, a
// player not logged in, and no earlier offer in this run. The flag is in TitleState, outside the
// scene, so a newly made title still knows of it.
void SceneTitle::offerFacebookConnect() {
    const auto& settings = m_.settings;
    if (!settings.getBool("allow_coin_earning_via_fb", false) ||
        settings.getInt("coins_from_friends", 50) <= 0 || m_.state.fbConnectOfferShown ||
        m_.facebook.isLoggedIn())
        return;
    m_.state.fbConnectOfferShown = true;
    PopupOptions o;
    o.type = "fb connect offer";
    o.text =
        "Get FREE COINS! Connect to Facebook now to earn free coins, and allow friends to send "
        "you gifts!";
    o.textColor = colors::kYellow;
    // Yellow reads on the dark panel of the coin popups, and the two long labels need room.
    o.bgColor = colors::kBlack;
    o.bgStrokeColor = colors::kLightGray;
    o.buttonFontSize = 15;
    o.okXOffset = 12;
    o.cancelXOffset = -12;
    o.okText = "Connect Now!";
    o.okCallBackFn = [this] { connectForCoins(); };
    o.cancelText = "I don't want coins.";
    o.cancelCallBackFn = [this] {
        m_.engine.services().logEvent("Clicked No Thanks for FB Connect at Startup");
    };
    m_.popups.newPopup(o);
}

void SceneTitle::connectForCoins() {
    // Spares a player who already has the reward the log-in.
    if (m_.progress.alreadyEarned(OneTimeReward::kFbLogin)) return;
    m_.engine.services().logEvent("Clicked FB Login for Coins");
    // The screen may be gone when the log-in answers; the modules are not.
    Progress& progress = m_.progress;
    Settings& settings = m_.settings;
    eng::Engine& engine = m_.engine;
    // Capturing these references by reference binds to the modules themselves, not to the local
    // names, so the function may run after this one has returned. The claim is checked again
    // there, and the amount is read at that moment.
    m_.facebook.loginThenRunFunction([&progress, &settings, &engine] {
        if (progress.claimOneTimeReward(OneTimeReward::kFbLogin,
                                        settings.getInt64("coins_earned_for_fb_login", 150), true))
            engine.services().logEvent("Earned powerups for FB Login at Startup");
    });
}

void SceneTitle::showFriendsRequests() {
    // Set before the log-in test, so the row colours are in place on each showing, whether or not
    // requests are fetched.
    m_.skin.rowColors[0] = colors::kOrange;
    m_.skin.rowColors[1] = colors::kWhite;
    m_.skin.rowColors[2] = colors::kGray;
    m_.skin.rowColors[3] = colors::kLightGray;
    // A session without a user id counts as logged out, and requests already on screen are not
    // fetched a second time.
    if (!m_.facebook.isLoggedIn() || m_.facebook.getUserId().value_or("").empty() ||
        m_.friendRequests.isOpen())
        return;
    AppRequestsOptions o;
    o.buttonGraphicFileSend = "images/mirel_button_send_311x140.png";
    // Both buttons are a quarter of their pictures: 311 by 140 becomes 77.75 by 35, and 350 by 140
    // becomes 87.5 by 35.
    o.buttonOptionsSend.fixedWidth = 77.75f;
    o.buttonOptionsSend.fixedHeight = 35;
    o.buttonGraphicFileAccept = "images/mirel_button_accept_350x140.png";
    o.buttonOptionsAccept.fixedWidth = 87.5f;
    o.buttonOptionsAccept.fixedHeight = 35;
    Progress& progress = m_.progress;
    Settings& settings = m_.settings;
    // The amount is read when a gift is accepted, so a setting changed since then applies.
    o.acceptCoinsFn = [&progress, &settings] {
        progress.creditCoins(settings.getInt("coins_from_friends", 50), true);
    };
    // No parent: an answer that comes after the title has gone opens over the screen showing.
    m_.friendRequests.getAppRequests(nullptr, o);
}

// A logo stopped halfway keeps its scale until the next show(), whose animation brings it back to
// 1.
void SceneTitle::hide(eng::Phase phase) {
    if (phase == eng::Phase::kWill) scope_.cancelAll();
}

void SceneTitle::destroy() {
    m_.utils.removeAllDisplayObjects(view());
}

}  // namespace game
