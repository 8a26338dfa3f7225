/*
 * Keeps at most one owned client per ad network kind, hands out borrowed pointers to them, and
 * gives each kind its display name.
 */
#include "engine/ad_network.hpp"

namespace eng {

const char* adNetworkName(AdNetworkKind kind) {
    switch (kind) {
        case AdNetworkKind::kAppLovin:
            return "AppLovin";
        case AdNetworkKind::kVungle:
            return "Vungle";
        case AdNetworkKind::kAdBuddiz:
            return "AdBuddiz";
        case AdNetworkKind::kChartboost:
            return "Chartboost";
        case AdNetworkKind::kAppnext:
            return "Appnext";
    }
    return "";
}

void AdNetworks::add(AdNetworkKind kind, std::unique_ptr<AdNetwork> client) {
    // Adding a kind again destroys its earlier client, so pointers that find returned for it
    // become invalid.
    clients_[kind] = std::move(client);
}

AdNetwork* AdNetworks::find(AdNetworkKind kind) const {
    // Looking up with find leaves the map unchanged when the kind is absent.
    auto it = clients_.find(kind);
    return it == clients_.end() ? nullptr : it->second.get();
}

}  // namespace eng
