/*
 * Turns the settings into one weighted list of provider codes per occasion, then answers a request
 * for an advert by passing the gates, drawing a code from that occasion's list and calling the
 * provider. initAdProviders has to run first: until then the lists are empty and every draw yields
 * nothing. What a network displays comes back through its listener, which moves the time of the
 * last advert and tells value tracking; the house offers and Appnext have no listener, so both are
 * done when they are shown. That shared time spaces the interstitials.
 */
#include "ads/ads.hpp"

#include <cctype>
#include <string_view>
#include <utility>

#include "ads/advertising_id.hpp"
#include "engine/console.hpp"
#include "state/bsi.hpp"
#include "state/ltv.hpp"
#include "state/settings.hpp"

namespace game {

namespace {

// A key that loses or gains a character in an edit stops the build here.
static_assert(std::string_view(Ads::kAppLovinSdkKey).size() == 86);

// The network behind a provider; PlayHaven and the offers have none.
std::optional<eng::AdNetworkKind> networkOf(AdProvider provider) {
    switch (provider) {
        case AdProvider::kAppLovin:
            return eng::AdNetworkKind::kAppLovin;
        case AdProvider::kVungle:
            return eng::AdNetworkKind::kVungle;
        case AdProvider::kAdBuddiz:
            return eng::AdNetworkKind::kAdBuddiz;
        case AdProvider::kChartboost:
            return eng::AdNetworkKind::kChartboost;
        case AdProvider::kAppnext:
            return eng::AdNetworkKind::kAppnext;
        case AdProvider::kPlayHaven:
        case AdProvider::kOffers:
            break;
    }
    return std::nullopt;
}

// The setting that names the provider on a platform: "vungle_appid", "adbuddiz_apppublisherkey",
// ...; null for a provider without one.
const char* identityKey(AdProvider provider) {
    // AppLovin falls under the default because its key is built in. The names lack the platform
    // suffix, which the callers append.
    switch (provider) {
        case AdProvider::kVungle:
            return "vungle_appid";
        case AdProvider::kAdBuddiz:
            return "adbuddiz_apppublisherkey";
        case AdProvider::kChartboost:
            return "chartboost_appid";
        case AdProvider::kAppnext:
            return "appnext_placementid";
        default:
            return nullptr;
    }
}

// Whatever is not iOS gets "_android", so a caller that must tell a third platform apart has to
// test for it first, as identityMissing does.
const char* platformSuffix(const Platform& platform) {
    return platform.ios ? "_ios" : "_android";
}

// Versions 1.x, and 2.0 up to 2.<lastMinor>.
bool androidUpTo(const SystemVersion& v, int lastMinor) {
    // A minor of -1 means the text had none, so "2" alone is not counted as old while "2.0" is.
    return v.major == 1 || (v.major == 2 && v.minor >= 0 && v.minor <= lastMinor);
}

// The limits are inclusive: on Android 2.1 Vungle is too old, on 2.2 it may run. A version text
// without a leading number parses to major -1, which lies in none of the ranges, so it never rules
// a provider out.
bool tooOld(AdProvider provider, const Platform& platform) {
    const SystemVersion v = parseSystemVersion(platform.version);
    const bool android = platform.android;
    switch (provider) {
        case AdProvider::kVungle:
            return android && androidUpTo(v, 1);
        case AdProvider::kAdBuddiz:
            return android && androidUpTo(v, 0);
        case AdProvider::kChartboost:
            return android && androidUpTo(v, 2);
        case AdProvider::kAppnext:
            return (android && androidUpTo(v, 1)) || (platform.ios && v.major >= 3 && v.major <= 5);
        default:
            return false;
    }
}

bool identityMissing(AdProvider provider, const Platform& platform, const Settings& settings) {
    const char* key = identityKey(provider);
    // On a platform that is neither Android nor iOS no identity is demanded.
    if (!key || !(platform.android || platform.ios)) return false;
    const std::string id = settings.getString(key + std::string(platformSuffix(platform)));
    // rfind from position 0 can match only at the start, so this is a prefix test: an identity
    // beginning with "xxxxxx" counts as missing, like an empty one.
    return id.empty() || id.rfind("xxxxxx", 0) == 0;
}

bool noOffers(const Settings& settings) {
    const eng::Json& list = settings.get("offers");
    return !list.is_array() || list.empty();
}

}  // namespace

const char* adProviderPrefix(AdProvider provider) {
    switch (provider) {
        case AdProvider::kAppLovin:
            return "applovin";
        case AdProvider::kVungle:
            return "vungle";
        case AdProvider::kPlayHaven:
            return "playhaven";
        case AdProvider::kAdBuddiz:
            return "adbuddiz";
        case AdProvider::kOffers:
            return "offers";
        case AdProvider::kChartboost:
            return "chartboost";
        case AdProvider::kAppnext:
            return "appnext";
    }
    return "";
}

const char* adOccasionName(AdOccasion occasion) {
    switch (occasion) {
        case AdOccasion::kInterstitial:
            return "interstitial";
        case AdOccasion::kStartup:
            return "startup";
        case AdOccasion::kExit:
            return "exit";
    }
    return "";
}

// Reads at most two numbers from the front and ignores the rest: "4.x" gives 4 and -1, and text
// that starts with a letter leaves both at -1.
SystemVersion parseSystemVersion(const std::string& text) {
    SystemVersion v;
    size_t at = 0;
    auto number = [&]() {
        if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at]))) return -1;
        int n = 0;
        // The bound ends the loop once n reaches six digits, so a long run of digits cannot
        // overflow the int.
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && n < 100000)
            n = n * 10 + (text[at++] - '0');
        return n;
    };
    v.major = number();
    if (v.major >= 0 && at < text.size() && text[at] == '.') {
        ++at;
        v.minor = number();
    }
    return v;
}

// AppLovin can be ruled out only by a missing client, since it has neither a version limit nor an
// identity setting.
bool providerSwitchedOff(AdProvider provider, const Platform& platform, const Settings& settings,
                         bool hasClient) {
    switch (provider) {
        case AdProvider::kPlayHaven:
            return true;
        case AdProvider::kOffers:
            return noOffers(settings);
        default:
            return !hasClient || tooOld(provider, platform) ||
                   identityMissing(provider, platform, settings);
    }
}

// The weighting lies in the repetition: shares of 3 for AppLovin and 1 for Vungle give 1, 1, 1, 2,
// so a uniform draw picks AppLovin three times in four. A share of zero or less adds no entry.
std::vector<int> buildDrawList(const Settings& settings, AdOccasion occasion) {
    std::vector<int> list;
    for (AdProvider provider : kAdProviders) {
        const std::string key =
            std::string(adProviderPrefix(provider)) + "_" + adOccasionName(occasion) + "_share";
        const int share = std::min(settings.getInt(key, 0), kMaxShare);
        for (int i = 0; i < share; ++i) list.push_back(int(provider));
    }
    return list;
}

Ads::Ads(eng::Engine& engine, RandomSource& random, std::optional<uint64_t> seed, Saver& saver,
         const Config& config, Settings& settings, Bsi& bsi, Ltv& ltv, HouseOffers offers,
         eng::AdNetworks& networks)
    : engine_(engine),
      random_(random),
      config_(config),
      settings_(settings),
      bsi_(bsi),
      ltv_(ltv),
      offers_(std::move(offers)),
      networks_(networks),
      scope_(engine) {
    // The source is shared with the rest of the game, so this reseed also decides the random
    // numbers other modules draw after it.
    random_.reseed(seed.value_or(uint64_t(engine.clock().wallSeconds())));
    // One line, so a run that went wrong can be replayed with --seed.
    eng::consoleLine("random seed " + std::to_string(random_.seed()));
    adId_ = loadAdvertisingId(saver, config.device);
}

int64_t Ads::now() const {
    return engine_.clock().wallSeconds();
}

eng::AdNetwork* Ads::client(AdProvider provider) const {
    std::optional<eng::AdNetworkKind> kind = networkOf(provider);
    return kind ? networks_.find(*kind) : nullptr;
}

// The flag alone would not keep the provider out of the rotation: buildDrawList looks at the
// shares, not at switchedOff_, so they are set to 0 as well.
void Ads::switchOff(AdProvider provider) {
    switchedOff_[index(provider)] = true;
    for (AdOccasion occasion : kAdOccasions)
        settings_.t[std::string(adProviderPrefix(provider)) + "_" + adOccasionName(occasion) +
                    "_share"] = 0;
}

// Takes effect once, so shares that change later do not reach the lists. Switching off comes
// before building the lists, which read the zeroed shares, and the clients come last because the
// lists decide which of them are needed.
void Ads::initAdProviders() {
    if (initialised_) return;
    initialised_ = true;
    for (AdProvider provider : kAdProviders)
        if (providerSwitchedOff(provider, config_.platform, settings_, client(provider) != nullptr))
            switchOff(provider);
    for (AdOccasion occasion : kAdOccasions)
        drawLists_[size_t(occasion)] = buildDrawList(settings_, occasion);
    // A provider whose shares are 0 for all three occasions is not started, even when nothing has
    // switched it off.
    for (AdProvider provider : kAdProviders) {
        bool used = false;
        for (const auto& list : drawLists_)
            used = used || std::find(list.begin(), list.end(), int(provider)) != list.end();
        if (used) startClient(provider);
    }
}

std::string Ads::identity(const char* key) const {
    return settings_.getString(key + std::string(platformSuffix(config_.platform)));
}

// The callback keeps `this`, so the Ads object has to be alive whenever a network reports.
// Vungle's clicks are dropped; its displays count like the others'.
eng::AdNetwork::Listener Ads::listener(AdProvider provider) {
    const bool countsClicks = provider != AdProvider::kVungle;
    return [this, countsClicks](eng::AdReport report) {
        if (report == eng::AdReport::kDisplayed) {
            ltv_.recordAdView();
            displayed();
        } else if (report == eng::AdReport::kClicked && countsClicks) {
            ltv_.recordAdClick();
        }
    };
}

void Ads::startClient(AdProvider provider) {
    // The offers have no network client, so they must be dealt with before the lookup, which would
    // give null and return.
    if (provider == AdProvider::kOffers) {
        offers_.load();
        return;
    }
    eng::AdNetwork* network = client(provider);
    if (!network) return;
    switch (provider) {
        case AdProvider::kAppLovin:
            network->start({kAppLovinSdkKey, ""}, listener(provider));
            break;
        case AdProvider::kVungle:
            network->start({identity("vungle_appid"), ""}, listener(provider));
            break;
        case AdProvider::kAdBuddiz:
            network->start({identity("adbuddiz_apppublisherkey"), ""}, listener(provider));
            network->preload();
            break;
        case AdProvider::kChartboost:
            network->start({identity("chartboost_appid"), identity("chartboost_signature")},
                           listener(provider));
            network->preload();
            break;
        case AdProvider::kAppnext:
            // No listener here: showByProvider records Appnext's view and time itself.
            network->start({identity("appnext_placementid"), ""}, nullptr);
            break;
        default:
            break;
    }
}

bool Ads::latencyTooHigh() const {
    return settings_.getInternetLatency() > kMaxLatencyMs;
}

// Both waits must be over. With a session begun at second 1000 and an advert at 1100, second 1200
// is past the default 90 but only 100 after the advert, so the default 180 holds it back until
// 1280. Before the first advert lastAdTime_ is 0 and in practice only the session's wait counts.
bool Ads::tooSoonForInterstitial() const {
    const int64_t t = now();
    return t - bsi_.getTimeOfThisSessionStartup() <
               settings_.getInt("ads_min_seconds_into_session_before_interstitial", 90) ||
           t - lastAdTime_ < settings_.getInt("ads_min_seconds_between_interstitials", 180);
}

// uniform(100) gives 1 to 100, so a chance of 30 passes on 1 to 30 and fails on 31 to 100; 0, also
// the default, always fails and 100 never does.
bool Ads::chanceFails(const char* chanceKey) {
    return random_.uniform(100) > settings_.getInt(chanceKey, 0);
}

std::optional<AdProvider> Ads::draw(AdOccasion occasion) {
    const std::vector<int>& list = drawList(occasion);
    if (list.empty()) return std::nullopt;
    // uniform counts from 1, hence the minus one: a list of four gives 1 to 4 and so the indexes 0
    // to 3.
    return AdProvider(list[size_t(random_.uniform(int64_t(list.size())) - 1)]);
}

// The chance is tested last, so a request stopped by latency or spacing uses up no random number.
// force skips the gates but not the draw: an empty list still gives false.
bool Ads::possiblyShowInterstitial(bool force) {
    if (!force &&
        (latencyTooHigh() || tooSoonForInterstitial() || chanceFails("ads_interstitial_chance")))
        return false;
    std::optional<AdProvider> provider = draw(AdOccasion::kInterstitial);
    return provider && show(*provider, AdOccasion::kInterstitial);
}

// True means only that an advert was chosen and the timer set; what show() answers a second later
// is not passed on. Spacing is not checked for this occasion.
bool Ads::possiblyShowStartupAd(bool force) {
    if (!force && (latencyTooHigh() || chanceFails("ads_startup_chance"))) return false;
    std::optional<AdProvider> provider = draw(AdOccasion::kStartup);
    if (!provider) return false;
    scope_.timer(kStartupDelayMs,
                 [this, shown = *provider](int) { show(shown, AdOccasion::kStartup); });
    return true;
}

bool Ads::possiblyShowExitAd(bool force) {
    if (!force && (latencyTooHigh() || chanceFails("ads_exit_chance"))) return false;
    std::optional<AdProvider> provider = draw(AdOccasion::kExit);
    return provider && show(*provider, AdOccasion::kExit);
}

// The event is logged for each attempt, while shown_ gets only the adverts the provider accepted.
bool Ads::show(AdProvider provider, AdOccasion occasion) {
    engine_.services().logEvent(std::string("showAd ") + adOccasionName(occasion));
    const bool shown = showByProvider(provider);
    if (shown) shown_.push_back({occasion, provider});
    return shown;
}

// The network cases use the client without a null test. They rely on the provider coming from a
// draw list, since initAdProviders switches off a network without a client before it builds the
// lists.
bool Ads::showByProvider(AdProvider provider) {
    eng::AdNetwork* network = client(provider);
    switch (provider) {
        case AdProvider::kAppLovin:
            network->show({});
            // The spacing starts at the request and moves again when the display is reported; the
            // view itself is counted only by the listener.
            lastAdTime_ = now();
            return true;
        case AdProvider::kVungle:
            return network->show({settings_.getBool("vungle_enable_sound", false)});
        case AdProvider::kAdBuddiz:
            if (!network->hasAdReady()) return false;
            network->show({});
            return true;
        case AdProvider::kOffers:
            if (!offers_.show()) return false;
            ltv_.recordAdView();
            lastAdTime_ = now();
            return true;
        case AdProvider::kChartboost:
            network->show({});
            return true;
        case AdProvider::kAppnext:
            network->show({});
            ltv_.recordAdView();
            lastAdTime_ = now();
            return true;
        case AdProvider::kPlayHaven:
            break;
    }
    return false;
}

void Ads::displayed() {
    lastAdTime_ = now();
}

// Goes past show(), so the advert is neither logged as an attempt nor added to shown_.
void Ads::showAdByProvider(const std::string& name) {
    if (name != "vungle" || switchedOff(AdProvider::kVungle)) return;
    if (eng::AdNetwork* network = client(AdProvider::kVungle))
        network->show({settings_.getBool("vungle_enable_sound", false)});
}

// Providers appear as their numeric codes and occasions by name: a Vungle advert at start-up is
// {"occasion": "startup", "provider": 2}.
eng::Json Ads::describe() const {
    eng::Json lists = eng::Json::object();
    for (AdOccasion occasion : kAdOccasions) lists[adOccasionName(occasion)] = drawList(occasion);
    eng::Json off = eng::Json::array();
    for (AdProvider provider : kAdProviders)
        if (switchedOff(provider)) off.push_back(int(provider));
    eng::Json shown = eng::Json::array();
    for (const ShownAd& ad : shown_)
        shown.push_back(
            {{"occasion", adOccasionName(ad.occasion)}, {"provider", int(ad.provider)}});
    return {
        {"drawLists", lists}, {"lastAdTime", lastAdTime_}, {"switchedOff", off}, {"shown", shown}};
}

}  // namespace game
