/*
 * Stands in for an ad network: show() records the request, even one it refuses, and sends its
 * report before it returns, so the listener runs inside the game's own call.
 */
#include "engine/recording_ad_network.hpp"

namespace eng {

void RecordingAdNetwork::start(const AdIdentity& given, Listener listener) {
    started = true;
    identity = given;
    listener_ = std::move(listener);
}

bool RecordingAdNetwork::show(const AdShowOptions& options) {
    shows.push_back(options);
    if (!acceptShow) return false;
    report(failAfterShow ? AdReport::kFailed : AdReport::kDisplayed);
    return true;
}

void RecordingAdNetwork::report(AdReport what) {
    if (listener_) listener_(what);
}

}  // namespace eng
