#include "engine/ad_network.hpp"

namespace eng {

const char* adNetworkName(AdNetworkKind kind) {
    switch (kind) {
        case AdNetworkKind::AppLovin:
            return "AppLovin";
        case AdNetworkKind::Vungle:
            return "Vungle";
        case AdNetworkKind::AdBuddiz:
            return "AdBuddiz";
        case AdNetworkKind::Chartboost:
            return "Chartboost";
        case AdNetworkKind::Appnext:
            return "Appnext";
    }
    return "";
}

void AdNetworks::add(AdNetworkKind kind, std::unique_ptr<AdNetwork> client) {
    clients_[kind] = std::move(client);
}

AdNetwork* AdNetworks::find(AdNetworkKind kind) const {
    auto it = clients_.find(kind);
    return it == clients_.end() ? nullptr : it->second.get();
}

}  // namespace eng
