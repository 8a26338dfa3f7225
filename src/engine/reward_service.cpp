/*
 * Logs the start request and then a fixed answer, and calls the callback before start() returns;
 * the licence key, app key and secret go through redacted() on their way to the log.
 */
#include "engine/reward_service.hpp"

#include "engine/analytics_log.hpp"

namespace eng {

void DesktopRewardService::start(const RewardStart& s, Answer answer) {
    log_.write(kName, "start",
               {{"licenseKey", redacted(s.licenseKey)},
                {"appKey", redacted(s.appKey)},
                {"appSecret", redacted(s.appSecret)},
                {"testMode", s.testMode},
                {"email", s.email},
                {"gender", s.gender},
                {"birthday", s.birthday},
                {"alias", s.alias}},
               true);
    log_.write(kName, "answer", {{"status", "valid"}, {"response", "valid"}}, true);
    if (answer) answer("valid", "valid");
}

}  // namespace eng
