// The ad networks: outside services reached through their clients. The game relies only on a start
// with an identity and a listener, a show request, whether an advert is ready, and the displayed
// and click reports. Which clients exist depends on the device: a phone has them, a desktop none.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace eng {

enum class AdNetworkKind { kAppLovin, kVungle, kAdBuddiz, kChartboost, kAppnext };

const char* adNetworkName(AdNetworkKind kind);

// What a client tells its listener. Only Displayed and Clicked matter to the game.
enum class AdReport { kDisplayed, kClicked, kHidden, kCached, kFailed };

struct AdIdentity {
    std::string appId;      // the network's app id, publisher key, placement id or SDK key
    std::string signature;  // for the networks that also sign their requests
};

struct AdShowOptions {
    bool sound = false;
};

class AdNetwork {
  public:
    using Listener = std::function<void(AdReport)>;

    virtual ~AdNetwork() = default;

    // Reports go to the listener (which may be empty) from then on.
    virtual void start(const AdIdentity& identity, Listener listener) = 0;
    // Fetches an advert ahead of the show.
    virtual void preload() = 0;
    virtual bool hasAdReady() const = 0;
    // True when an advert will be shown.
    virtual bool show(const AdShowOptions& options) = 0;
};

// The clients this device has.
class AdNetworks {
  public:
    void add(AdNetworkKind kind, std::unique_ptr<AdNetwork> client);
    // Null when the device has no client of that network.
    AdNetwork* find(AdNetworkKind kind) const;

  private:
    std::map<AdNetworkKind, std::unique_ptr<AdNetwork>> clients_;
};

}  // namespace eng
