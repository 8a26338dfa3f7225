// The phone's reward service (Kiip): started once with a licence key and the app's key and secret,
// it answers with a status and a response text. The desktop writes the start to the analytics log
// and answers "valid".
#pragma once

#include <functional>
#include <string>

namespace eng {

class AnalyticsLog;

struct RewardStart {
    std::string licenseKey, appKey, appSecret;
    bool testMode = false;
    // The player's details the service may take; the game gives none.
    std::string email, gender, birthday, alias;
};

class RewardService {
  public:
    using Answer = std::function<void(const std::string& status, const std::string& response)>;

    virtual ~RewardService() = default;
    virtual void start(const RewardStart& start, Answer answer) = 0;
};

class DesktopRewardService : public RewardService {
  public:
    static constexpr const char* kName = "kiip";

    explicit DesktopRewardService(AnalyticsLog& log) : log_(log) {}
    void start(const RewardStart& start, Answer answer) override;

  private:
    AnalyticsLog& log_;
};

}  // namespace eng
