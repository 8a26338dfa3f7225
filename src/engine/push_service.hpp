// The phone's push service (GameThrive): started with the app's key, the Google project number and
// a handler for the pushes it delivers; it also takes tags that describe the player. The desktop
// writes both to the analytics log and delivers the pushes it is handed (from a file or a script)
// to the handler, once the service has been started.
#pragma once

#include <functional>
#include <string>

#include "engine/json.hpp"

namespace eng {

class AnalyticsLog;

struct PushMessage {
    std::string message;
    Json additionalData = Json::object();
    bool isActive = false;  // whether the game was in front when it came
};

// A push written as {"message": text, "data": {...}, "active": true/false}; only the message is
// needed. An empty text when it is good, else what is wrong with it.
std::string pushMessageFromJson(const Json& json, PushMessage& out);
// The same from a file of at most 64 KB, anywhere the player names it.
std::string pushMessageFromFile(const std::string& path, PushMessage& out);

class PushService {
  public:
    using Handler = std::function<void(const PushMessage&)>;

    virtual ~PushService() = default;
    virtual void start(const std::string& appKey, const std::string& googleProjectNumber,
                       Handler handler) = 0;
    virtual void sendTags(const Json& tags) = 0;
};

class DesktopPushService : public PushService {
  public:
    static constexpr const char* kName = "gamethrive";

    explicit DesktopPushService(AnalyticsLog& log) : log_(log) {}
    void start(const std::string& appKey, const std::string& googleProjectNumber,
               Handler handler) override;
    void sendTags(const Json& tags) override;

    // A push as the service would deliver it; dropped when the service was not started.
    void deliver(const PushMessage& push);

  private:
    AnalyticsLog& log_;
    Handler handler_;
};

}  // namespace eng
