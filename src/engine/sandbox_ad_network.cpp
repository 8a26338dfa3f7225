/*
 * Builds an advert as a group of display objects in the stage's adverts layer and tells one
 * listener what becomes of it. start() stores the listener and unlocks preload() and show();
 * show() puts the card up and sets a timer that adds the Close button, whose action takes the card
 * down again. card_ doubles as the "showing" state, so a network has at most one card up.
 */
#include "engine/sandbox_ad_network.hpp"

namespace eng {

namespace {

constexpr float kButtonWidth = 160, kButtonHeight = 40;
constexpr Color kCard{0.1f, 0.1f, 0.15f, 1};
constexpr Color kButton{0.25f, 0.45f, 0.9f, 1};
constexpr Color kWhite{1, 1, 1, 1};

std::shared_ptr<Rect> box(float x, float y, float w, float h, Color fill) {
    auto r = std::make_shared<Rect>(w, h);
    r->x = x;
    r->y = y;
    r->fill = fill;
    return r;
}

}  // namespace

SandboxAdNetwork::SandboxAdNetwork(std::string name, Stage& stage, Graphics& graphics,
                                   Timers& timers, AlertFonts fonts)
    : name_(std::move(name)),
      stage_(stage),
      graphics_(graphics),
      timers_(timers),
      fonts_(std::move(fonts)) {}

// The timer's callback and the button actions hold a plain this, so the timer is cancelled and the
// card leaves the stage before the members go.
SandboxAdNetwork::~SandboxAdNetwork() {
    timers_.cancel(closeTimer_);
    if (card_) card_->removeSelf();
}

void SandboxAdNetwork::start(const AdIdentity&, Listener listener) {
    started_ = true;
    listener_ = std::move(listener);
}

// There is nothing to load, so kCached is reported inside this call; before start() the call does
// nothing.
void SandboxAdNetwork::preload() {
    if (started_) report(AdReport::kCached);
}

void SandboxAdNetwork::report(AdReport what) {
    if (listener_) listener_(what);
}

bool SandboxAdNetwork::show(const AdShowOptions&) {
    if (!started_ || card_) return false;
    card_ = std::make_shared<Group>();
    card_->name = "ad card";
    // Wide enough for any letterbox margin; the card takes every touch.
    auto back = box(160, 240, 4320, 4480, kCard);
    back->onTouch = [](const TouchEvent&) { return true; };
    card_->insert(back);
    auto title = graphics_.newText({fonts_.bold, 28, 280, TextAlign::kCenter}, name_);
    title->color = kWhite;
    title->x = 160;
    title->y = 170;
    title->name = "ad network";
    card_->insert(title);
    auto line = graphics_.newText({fonts_.regular, 14, 280, TextAlign::kCenter}, "Advertisement");
    line->color = kWhite;
    line->x = 160;
    line->y = 210;
    card_->insert(line);
    card_->insert(
        button("ad learn more", "Learn more", 290, [this] { report(AdReport::kClicked); }));
    stage_.adverts().insert(card_);
    closeTimer_ = timers_.performWithDelay(kCloseDelayMs, [this](int) {
        if (card_) card_->insert(button("ad close", "Close", 350, [this] { close(); }));
    });
    // Reported once card_ and the timer are set, so a listener that calls show() from here gets
    // false instead of a second card.
    report(AdReport::kDisplayed);
    return true;
}

void SandboxAdNetwork::close() {
    timers_.cancel(closeTimer_);
    // Moving the card out empties card_ before kHidden is reported, so the listener may show the
    // next advert straight away. The card must exist here: the Close button that calls this is
    // added only while one is up.
    std::shared_ptr<Group> card = std::move(card_);
    card->removeSelf();
    report(AdReport::kHidden);
}

ObjectPtr SandboxAdNetwork::button(const std::string& name, const std::string& label, float y,
                                   std::function<void()> action) {
    auto group = std::make_shared<Group>();
    group->name = name;
    auto area = box(160, y, kButtonWidth, kButtonHeight, kButton);
    area->cornerRadius = 8;
    group->insert(area);
    auto text = graphics_.newText({fonts_.bold, 16, kButtonWidth - 8, TextAlign::kCenter}, label);
    text->color = kWhite;
    text->x = 160;
    text->y = y;
    group->insert(text);
    // Acts on release, and only if the finger is then over the rectangle, so sliding off before
    // letting go does nothing. Returning true for every phase claims the whole touch.
    group->onTouch = [this, area, action](const TouchEvent& e) {
        if (e.phase == TouchPhase::kEnded && area->contentBounds().contains(e.x, e.y)) action();
        return true;
    };
    return group;
}

std::unique_ptr<AdNetworks> deviceAdNetworks(const DeviceProfile& device, Stage& stage,
                                             Graphics& graphics, Timers& timers) {
    auto networks = std::make_unique<AdNetworks>();
    // Any other platform gets an empty set, not a null pointer.
    if (device.platformName != "Android" && device.platformName != "iPhone OS") return networks;
    for (AdNetworkKind kind :
         {AdNetworkKind::kAppLovin, AdNetworkKind::kVungle, AdNetworkKind::kAdBuddiz,
          AdNetworkKind::kChartboost, AdNetworkKind::kAppnext})
        networks->add(
            kind, std::make_unique<SandboxAdNetwork>(adNetworkName(kind), stage, graphics, timers));
    return networks;
}

}  // namespace eng
