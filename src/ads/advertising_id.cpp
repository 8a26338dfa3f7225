/*
 * Takes the device's own identifier if there is one, else a valid saved one, else makes a new one
 * and saves it at once so the next start finds it. The device's identifier is not written to the
 * document.
 */
#include "ads/advertising_id.hpp"

#include "engine/device.hpp"
#include "engine/json.hpp"
#include "state/saver.hpp"

namespace game {

AdvertisingId loadAdvertisingId(Saver& saver, const DeviceGlobals& device) {
    AdvertisingId ad;
    ad.trackingEnabled = device.ifate == "true";
    if (!device.ifa.empty()) {
        ad.id = device.ifa;
        return ad;
    }
    std::optional<eng::Json> saved = saver.load(kAdIdDocument);
    std::optional<std::string> id = saved ? eng::getString(*saved, "id") : std::nullopt;
    if (id && eng::validDeviceId(*id)) {
        ad.id = *id;
        return ad;
    }
    ad.id = eng::newDeviceId();
    saver.save(eng::Json{{"id", ad.id}}, kAdIdDocument);
    return ad;
}

}  // namespace game
