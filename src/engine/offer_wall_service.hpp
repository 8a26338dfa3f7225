// The phone's offer-wall service (SponsorPay): started with the platform's application id, the
// player's identifier and the platform's security token; the game asks nothing else of it. The
// desktop writes the start to the analytics log, the token only as its length.
#pragma once

#include <string>

namespace eng {

class AnalyticsLog;

struct OfferWallStart {
    std::string appId, userId, securityToken;
};

class OfferWallService {
  public:
    virtual ~OfferWallService() = default;
    virtual void start(const OfferWallStart& start) = 0;
};

class DesktopOfferWallService : public OfferWallService {
  public:
    static constexpr const char* kName = "sponsorpay";

    explicit DesktopOfferWallService(AnalyticsLog& log) : log_(log) {}
    void start(const OfferWallStart& start) override;

  private:
    AnalyticsLog& log_;
};

}  // namespace eng
