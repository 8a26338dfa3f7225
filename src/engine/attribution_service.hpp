// The phone's install-attribution service (AppsFlyer): started with the developer key and the
// store's app id, it tracks the install and the events the game passes on. Events before the start
// are dropped. The desktop writes what the service would receive to the analytics log.
#pragma once

#include <string>

namespace eng {

class AnalyticsLog;

struct AttributionStart {
    std::string devKey, appleAppId;
    std::string currencyCode = "USD";
    bool useHttpsWithHttpFallback = true;
};

class AttributionService {
  public:
    virtual ~AttributionService() = default;
    // Whether the service's client can be loaded on this device.
    virtual bool available() const = 0;
    virtual void start(const AttributionStart& start) = 0;
    virtual void trackInstall() = 0;
    virtual void trackEvent(const std::string& event, const std::string& value) = 0;
};

class DesktopAttributionService : public AttributionService {
  public:
    static constexpr const char* kName = "appsflyer";

    explicit DesktopAttributionService(AnalyticsLog& log) : log_(log) {}
    bool available() const override { return true; }
    void start(const AttributionStart& start) override;
    void trackInstall() override;
    void trackEvent(const std::string& event, const std::string& value) override;

  private:
    AnalyticsLog& log_;
    bool started_ = false;
};

}  // namespace eng
