/*
 * Reads pushes from JSON or a file and plays the phone's push service on the desktop. The two
 * parsers return an error text and fill their output only on success. A parsed push goes to
 * deliver(), which logs it and passes it to the handler that start() stored; without a handler it
 * is only logged.
 */
#include "engine/push_service.hpp"

#include <fstream>
#include <iterator>

#include "engine/analytics_log.hpp"

namespace eng {

std::string pushMessageFromJson(const Json& json, PushMessage& out) {
    if (!json.is_object()) return "a push is a JSON object with message, data and active";
    std::optional<std::string> message = getString(json, "message");
    if (!message) return "a push needs a text message";
    // Filled locally and moved to out at the end, so a push refused halfway leaves the caller's
    // message as it was.
    PushMessage push;
    push.message = *message;
    if (const Json* data = getField(json, "data")) {
        if (!data->is_object()) return "a push's data must be an object";
        push.additionalData = *data;
    }
    // Presence is asked first so that a missing field keeps the default while one of the wrong
    // type is an error.
    if (getField(json, "active")) {
        std::optional<bool> active = getBool(json, "active");
        if (!active) return "a push's active must be true or false";
        push.isActive = *active;
    }
    out = std::move(push);
    return "";
}

std::string pushMessageFromFile(const std::string& path, PushMessage& out) {
    constexpr size_t kMaxBytes = 64 * 1024;
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot read " + path;
    std::string text;
    // One byte more than allowed: reading 65537 bytes proves the file too long without asking for
    // its size, and never loads more than that.
    text.resize(kMaxBytes + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxBytes) return path + " is longer than 64 KB";
    std::optional<Json> json = parseJson(text);
    if (!json) return path + " is not JSON";
    std::string error = pushMessageFromJson(*json, out);
    return error.empty() ? "" : path + ": " + error;
}

void DesktopPushService::start(const std::string& appKey, const std::string& googleProjectNumber,
                               Handler handler) {
    // An empty handler leaves the service as if not started, because the other methods judge by
    // the handler alone.
    handler_ = std::move(handler);
    log_.write(kName, "start",
               {{"appKey", redacted(appKey)}, {"googleProjectNumber", googleProjectNumber}}, true);
}

void DesktopPushService::sendTags(const Json& tags) {
    log_.write(kName, "sendTags", {{"tags", tags}}, handler_ != nullptr);
}

void DesktopPushService::deliver(const PushMessage& push) {
    log_.write(kName, "push",
               {{"message", push.message},
                {"additionalData", push.additionalData},
                {"isActive", push.isActive}},
               handler_ != nullptr);
    if (handler_) handler_(push);
}

}  // namespace eng
