// The advert networks' clients as recording doubles, and a phone with every network's identity in
// its settings answer: what the rotation's tests start from.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/ad_network.hpp"
#include "engine/device.hpp"
#include "engine/json.hpp"
#include "engine/recording_ad_network.hpp"

namespace testing_support {

// Every network's client, each also kept by its kind in `clients`.
inline std::unique_ptr<eng::AdNetworks> makeRecordingAdNetworks(
    std::map<eng::AdNetworkKind, eng::RecordingAdNetwork*>& clients) {
    auto networks = std::make_unique<eng::AdNetworks>();
    clients.clear();
    for (eng::AdNetworkKind kind :
         {eng::AdNetworkKind::kAppLovin, eng::AdNetworkKind::kVungle, eng::AdNetworkKind::kAdBuddiz,
          eng::AdNetworkKind::kChartboost, eng::AdNetworkKind::kAppnext}) {
        auto client = std::make_unique<eng::RecordingAdNetwork>();
        clients[kind] = client.get();
        networks->add(kind, std::move(client));
    }
    return networks;
}

inline eng::DeviceProfile phone(const std::string& platform, const std::string& version) {
    eng::DeviceProfile p;
    p.platformName = platform;
    p.platformVersion = version;
    p.model = "Phone";
    p.uuid = "0f8e3c2a-1b2d-4c5e-9f60-7a8b9c0d1e2f";
    return p;
}

// The networks' identities of both platforms, so that only what a test changes switches a
// network off.
inline eng::Json everyNetworksIdentity() {
    return {{"vungle_appid_android", "v-android"},
            {"vungle_appid_ios", "v-ios"},
            {"adbuddiz_apppublisherkey_android", "ab-android"},
            {"adbuddiz_apppublisherkey_ios", "ab-ios"},
            {"chartboost_appid_android", "cb-android"},
            {"chartboost_signature_android", "cb-sig-android"},
            {"chartboost_appid_ios", "cb-ios"},
            {"chartboost_signature_ios", "cb-sig-ios"},
            {"appnext_placementid_android", "an-android"},
            {"appnext_placementid_ios", "an-ios"}};
}

}  // namespace testing_support
