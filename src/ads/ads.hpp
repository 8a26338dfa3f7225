// The ad rotation: when a full-screen advert may be shown (start-up, between screens, at exit) and
// which network shows it. Chances, spacing and each network's share come from the settings, so the
// maker can retune or switch off advertising without a new build. Every advert displayed and every
// click a network reports goes to value tracking.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ad_network.hpp"
#include "engine/engine.hpp"
#include "engine/json.hpp"
#include "engine/scope.hpp"
#include "setup/config.hpp"
#include "state/adverts.hpp"
#include "state/server_requests.hpp"
#include "toolkit/random_source.hpp"

namespace game {

class Bsi;
class Ltv;
class Saver;
class Settings;

// The house offers as one source of the rotation; the App hands over the offers module's calls.
struct HouseOffers {
    std::function<void()> load;  // reads the setting and fetches the missing pictures
    std::function<bool()> show;  // true when an offer will be shown
};

// In this fixed order, with their codes.
enum class AdProvider {
    kAppLovin = 1,
    kVungle,
    kPlayHaven,
    kAdBuddiz,
    kOffers,
    kChartboost,
    kAppnext
};
enum class AdOccasion { kInterstitial, kStartup, kExit };

constexpr std::array<AdProvider, 7> kAdProviders = {
    AdProvider::kAppLovin, AdProvider::kVungle,     AdProvider::kPlayHaven, AdProvider::kAdBuddiz,
    AdProvider::kOffers,   AdProvider::kChartboost, AdProvider::kAppnext};
constexpr std::array<AdOccasion, 3> kAdOccasions = {AdOccasion::kInterstitial, AdOccasion::kStartup,
                                                    AdOccasion::kExit};

// "applovin", "vungle", ...: the prefix of the provider's settings.
const char* adProviderPrefix(AdProvider provider);
// "interstitial", "startup", "exit".
const char* adOccasionName(AdOccasion occasion);

// Leading numbers of a system version text: "2.2.1" is 2 and 2, "10" is 10 and none.
struct SystemVersion {
    int major = -1, minor = -1;
};
SystemVersion parseSystemVersion(const std::string& text);

// Why a provider takes no part on this device, from the platform and the settings alone; false
// for one that may run. hasClient says whether the device has the network's client.
bool providerSwitchedOff(AdProvider provider, const Platform& platform, const Settings& settings,
                         bool hasClient);

// One occasion's draw list: each provider's code as many times as its share (at most kMaxShare).
constexpr int kMaxShare = 1000;
std::vector<int> buildDrawList(const Settings& settings, AdOccasion occasion);

struct ShownAd {
    AdOccasion occasion;
    AdProvider provider;
};

class Ads : public Adverts {
  public:
    static constexpr double kMaxLatencyMs = 5000;
    static constexpr double kStartupDelayMs = 1000;
    // The SDK key built into the app; the networks' other identities are settings.
    static constexpr const char* kAppLovinSdkKey =
        "GlimmerloSandboxbMnYzaLmXy9KlWx8JkVw7IjUv6HiTu5GhSt4FgRs3EfQr2DePq1CdOp0BcNoZAbMnYzaLm";

    // Seeds the game's random source (from seed, or the current time) and reads the advertising
    // identifier.
    Ads(eng::Engine& engine, RandomSource& random, std::optional<uint64_t> seed, Saver& saver,
        const Config& config, Settings& settings, Bsi& bsi, Ltv& ltv, HouseOffers offers,
        eng::AdNetworks& networks);

    // _Ad_Id and _Ad_Tracking_Enabled.
    const AdvertisingId& advertisingId() const { return adId_; }

    void initAdProviders() override;
    bool possiblyShowStartupAd(bool force = false) override;
    bool possiblyShowInterstitial(bool force = false) override;
    bool possiblyShowExitAd(bool force = false) override;
    // "vungle" shows a Vungle advert at once, with no gate and no occasion; other names do
    // nothing.
    void showAdByProvider(const std::string& name);

    const std::vector<int>& drawList(AdOccasion occasion) const {
        return drawLists_[size_t(occasion)];
    }
    int64_t lastAdTime() const { return lastAdTime_; }
    bool switchedOff(AdProvider provider) const { return switchedOff_[index(provider)]; }
    const std::vector<ShownAd>& shown() const { return shown_; }
    // What automation's state reports.
    eng::Json describe() const;

  private:
    eng::Engine& engine_;
    RandomSource& random_;
    const Config& config_;
    Settings& settings_;
    Bsi& bsi_;
    Ltv& ltv_;
    HouseOffers offers_;
    eng::AdNetworks& networks_;
    eng::Scope scope_;
    AdvertisingId adId_;
    bool initialised_ = false;
    std::array<std::vector<int>, 3> drawLists_;
    std::array<bool, 7> switchedOff_{};
    int64_t lastAdTime_ = 0;
    std::vector<ShownAd> shown_;

    static size_t index(AdProvider provider) { return size_t(provider) - 1; }
    // The client of a network provider; null for PlayHaven, offers and a missing client.
    eng::AdNetwork* client(AdProvider provider) const;
    void switchOff(AdProvider provider);
    void startClient(AdProvider provider);
    // The platform's identity of a network ("vungle_appid_android", ...).
    std::string identity(const char* key) const;
    eng::AdNetwork::Listener listener(AdProvider provider);

    // The gates, in their order: the settings answer came slowly or not at all, too soon after
    // the launch or the last advert, the occasion's chance not met.
    bool latencyTooHigh() const;
    bool tooSoonForInterstitial() const;
    bool chanceFails(const char* chanceKey);
    // Draws from the occasion's list; null when it is empty.
    std::optional<AdProvider> draw(AdOccasion occasion);
    bool show(AdProvider provider, AdOccasion occasion);
    bool showByProvider(AdProvider provider);
    void displayed();
    int64_t now() const;
};

}  // namespace game
