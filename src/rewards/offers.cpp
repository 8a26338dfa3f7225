/*
 * Reads the offers from the settings, picks one at random by weight and shows it as an alert, a
 * picture popup or a web page popup. init() fills offers_ and the draw list weighted_ and fetches
 * pictures not yet stored; it has to run before showAd(), which otherwise has nothing to draw
 * from. showAd() draws a name and sets a timer, show() picks the form by the offer's type, and
 * accepting the offer leads to follow(). The delayed steps carry the offer's name and look it up
 * in offers_ again.
 */
#include "rewards/offers.hpp"

#include <algorithm>
#include <cctype>

#include "engine/console.hpp"
#include "state/ltv.hpp"
#include "state/settings.hpp"
#include "toolkit/colors.hpp"
#include "toolkit/popups.hpp"

namespace game {

namespace {

bool endsWith(const std::string& text, const std::string& tail) {
    // The sizes are compared first, because the unsigned subtraction would wrap round for a text
    // shorter than the tail.
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool pictureExtension(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* ext : {".png", ".jpg", ".jpeg", ".gif"})
        if (endsWith(name, ext)) return true;
    return false;
}

bool safeCharacter(unsigned char c) {
    return std::isalnum(c) || c == '.' || c == '-' || c == '_';
}

// A field that is absent, empty or not a text counts as absent; false for a field of another
// type, which makes the record unusable.
bool readText(const eng::Json& record, const char* key, std::string& out) {
    const eng::Json* value = eng::getField(record, key);
    if (!value || value->is_null()) return true;
    if (!value->is_string()) return false;
    out = value->get<std::string>();
    return true;
}

OfferType typeOf(const Offer& o) {
    // The order decides: a picture wins over any texts, a dialog needs both a text and a button
    // label, and whatever is left is shown as a web page.
    if (!o.imageURL.empty()) return OfferType::kNativeImage;
    if (!o.text.empty() && !o.buttonText.empty()) return OfferType::kNativeDialog;
    return OfferType::kWeb;
}

std::optional<Offer> readOffer(const eng::Json& record) {
    if (!record.is_object()) return std::nullopt;
    Offer o;
    if (!readText(record, "url", o.url) || o.url.empty()) return std::nullopt;
    using Field = std::pair<const char*, std::string*>;
    for (Field f : {Field{"name", &o.name}, Field{"imageURL", &o.imageURL}, Field{"text", &o.text},
                    Field{"buttonText", &o.buttonText}})
        if (!readText(record, f.first, *f.second)) return std::nullopt;
    // Without a usable priority the offer gets 0, which gives it no entry in weighted_, so it is
    // kept but never drawn.
    o.priority = int(eng::getInt(record, "priority", 0, Offers::kMaxPriority).value_or(0));
    o.type = typeOf(o);
    if (o.type == OfferType::kNativeImage) {
        std::optional<std::string> file = safePictureName(o.imageURL);
        if (!file) {
            eng::consoleLine("offers: the picture of " + o.name +
                             " has no safe name; offer left out");
            return std::nullopt;
        }
        o.pictureFile = *file;
    }
    return o;
}

// What the picture and the web page popups share: over the screen dimmed to half, black with a
// grey outline, square corners, a narrow margin, "Cancel" or "Close" in grey.
PopupOptions offerPopup(const std::string& type, const std::string& cancelText) {
    PopupOptions o;
    o.type = type;
    o.dimAlpha = 0.5f;
    o.bgColor = colors::kBlack;
    o.bgStrokeColor = colors::kGray;
    o.bgCornerRadius = 0;
    o.bgMargin = 10;
    o.cancelText = cancelText;
    o.cancelTextColor = colors::kGray;
    return o;
}

}  // namespace

std::optional<std::string> safePictureName(const std::string& imageURL) {
    // With no slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole text is kept.
    // "pics/a.png?v=2" becomes "a.png?v=2" here and "a.png" on the next line.
    std::string name = imageURL.substr(imageURL.find_last_of('/') + 1);
    name = name.substr(0, name.find_first_of("?#"));
    if (name.empty() || name.size() > kMaxPictureName) return std::nullopt;
    if (name[0] == '.' || name.rfind("__", 0) == 0 || name.find("..") != std::string::npos)
        return std::nullopt;
    if (!std::all_of(name.begin(), name.end(), [](char c) { return safeCharacter(c); }))
        return std::nullopt;
    if (!pictureExtension(name)) return std::nullopt;
    return name;
}

std::map<std::string, Offer> readOffers(const eng::Json& list) {
    std::map<std::string, Offer> offers;
    if (!list.is_array()) return offers;
    // Offers are keyed by name, so a later record replaces an earlier one of the same name, and
    // records without a name share the empty key.
    for (const eng::Json& record : list)
        if (std::optional<Offer> offer = readOffer(record)) offers[offer->name] = *offer;
    return offers;
}

Offers::Offers(eng::Engine& engine, eng::Alert& alert, Settings& settings, Ltv& ltv, Popups& popups,
               RandomSource& random, const ScreenMetrics& screen)
    : engine_(engine),
      alert_(alert),
      settings_(settings),
      ltv_(ltv),
      popups_(popups),
      random_(random),
      screen_(screen),
      scope_(engine) {}

void Offers::init() {
    offers_ = readOffers(settings_.get("offers"));
    for (auto& [name, offer] : offers_) {
        if (offer.type == OfferType::kNativeImage) fetchPicture(offer);
        // The name is repeated as often as its priority: priorities 3 and 1 make four entries, so
        // the first offer is drawn three times in four on average. Entries are added and not
        // cleared, so a second init() would pile onto the old ones.
        weighted_.insert(weighted_.end(), size_t(offer.priority), name);
    }
}

void Offers::fetchPicture(Offer& offer) {
    // Loading the picture doubles as the test for whether it is already stored, in which case
    // nothing is downloaded.
    if (engine_.video().newImage(offer.pictureFile, eng::Area::kDocuments)) {
        offer.imageFetched = true;
        return;
    }
    eng::HttpRequest request;
    request.url = offer.imageURL;
    eng::DownloadTarget target{&engine_.storage(), eng::Area::kDocuments, offer.pictureFile};
    const std::string name = offer.name;
    downloads_.push_back(
        engine_.http().download(request, target, [this, name](const eng::HttpResponse& r) {
            auto it = offers_.find(name);
            if (it == offers_.end()) return;
            if (!r.isError && r.status >= 200 && r.status < 300)
                it->second.imageFetched = true;
            else
                eng::consoleLine("Network error - download failed for " + name);
        }));
}

bool Offers::showAd() {
    if (weighted_.empty()) return false;
    // The draw counts from 1, hence the minus 1: with four entries a draw of 4 reads index 3.
    const Offer& offer =
        offers_.at(weighted_[size_t(random_.uniform(int64_t(weighted_.size())) - 1)]);
    // No other offer is drawn in its place; the caller just gets false.
    if (offer.type == OfferType::kNativeImage && !offer.imageFetched) {
        eng::consoleLine("Image for " + offer.name + " wasn't ready so offer not shown");
        return false;
    }
    const std::string name = offer.name;
    // True tells the caller that the offer is scheduled, not that it is on the screen yet.
    scope_.timer(kShowDelayMs, [this, name](int) { show(offers_.at(name)); });
    return true;
}

void Offers::show(const Offer& offer) {
    switch (offer.type) {
        case OfferType::kNativeDialog:
            showDialog(offer);
            break;
        case OfferType::kNativeImage:
            showPicture(offer);
            break;
        case OfferType::kWeb:
            showWebPage(offer);
            break;
    }
}

void Offers::follow(const std::string& url) {
    ltv_.recordAdClick();
    engine_.services().openURL(url);
}

void Offers::showDialog(const Offer& offer) {
    // Copied, so that the callback doesn't depend on the offer reference when a button is pressed
    // later.
    const std::string url = offer.url;
    alert_.show(offer.text, "", {offer.buttonText, "Cancel"}, [this, url](int button) {
        // Button 1 is the offer's own button; "Cancel" does nothing here, so no click is recorded.
        if (button == 1) follow(url);
    });
}

void Offers::showPicture(const Offer& offer) {
    PopupOptions o = offerPopup("offer", "Cancel");
    const std::string url = offer.url;
    o.title = offer.buttonText;
    o.titleColor = colors::kGreen;
    o.text = offer.text;
    o.textColor = colors::kLightGray;
    o.textWidth = float(screen_.screenWidth - 50);
    o.image = offer.pictureFile;
    // The area and the file name have to match what fetchPicture() stored.
    o.directory = eng::Area::kDocuments;
    o.imageCallBackFn = [this, url] { follow(url); };
    o.okTextColor = colors::kWhite;
    o.okCallBackFn = [this, url] { follow(url); };
    popups_.newPopup(o);
}

// The desktop has no embedded browser: the popup shows the page's address, and "Open" takes it to
// the system's browser.
void Offers::showWebPage(const Offer& offer) {
    PopupOptions o = offerPopup("offer_web", "Close");
    const std::string url = offer.url;
    o.url = url;
    o.okText = "Open";
    o.okTextColor = colors::kWhite;
    // The click is recorded when "Open" is pressed, not when the popup appears.
    o.okCallBackFn = [this, url] { follow(url); };
    popups_.newPopup(o);
}

}  // namespace game
