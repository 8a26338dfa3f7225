// The settings call as the composed game makes it at start-up: the title opens when the call ends,
// the request carries the identifier the ad rotation made, and the answer starts the rotation and
// the reward and attribution services the App built.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ads/ads.hpp"
#include "online_fixture.hpp"
#include "toolkit/string_extensions.hpp"

namespace {

const char* kSettingsCall = "Command=Games_GetSettings2";

class SettingsCourse : public OnlineFixture {
  protected:
    // When an outside service was started this run, by the clock, if it was.
    std::optional<double> startedAt(const std::string& service) {
        for (const eng::AnalyticsEntry& entry : engine().analyticsLog().entries())
            if (entry.service == service && entry.event == "start") return entry.runMs;
        return std::nullopt;
    }
};

TEST_F(SettingsCourse, TheTitleOpensWhenTheSettingsCallEnds) {
    struct Case {
        const char* what;
        std::optional<eng::FakeHttp::Answer> answer;
        double titleAtMs;
    } cases[] = {
        {"no answer: at the time-out", std::nullopt, 3500},
        {"a refused connection: at once", eng::FakeHttp::Answer{0, 0, "", true}, 0},
        {"an error page: when it comes", eng::FakeHttp::Answer{200, 500, "<html></html>"}, 200},
    };
    for (const Case& c : cases) {
        launch(kStartWall, [&](eng::FakeHttp& h) {
            if (c.answer) h.answer(kSettingsCall, *c.answer);
        });
        double title = advanceUntil([&] { return scene() == "scene_title"; }, 5000);
        EXPECT_NEAR(title, c.titleAtMs, 2 * kFrameMs) << c.what;
    }
}

TEST_F(SettingsCourse, TheRequestCarriesTheRotationsAdvertisingIdentifier) {
    launch();
    auto sent = sentTo(kSettingsCall);
    ASSERT_EQ(sent.size(), 1u);
    const std::string id = *game::strings::urlEncode(app->ads->advertisingId().id);
    EXPECT_NE(sent[0].request.url.find("&Ad_Id=" + id + "&Ad_Tracking_Enabled=false&"),
              std::string::npos)
        << sent[0].request.url;
}

TEST_F(SettingsCourse, TheAnswerStartsTheRotationAndTheRewardAndAttributionServices) {
    recordingAdNetworks = true;
    launch(kStartWall, [](eng::FakeHttp& h) {
        h.answer(kSettingsCall, {300, 200,
                                 R"({"applovin_interstitial_share":1,"kiip_turned_on":true,)"
                                 R"("appsflyer_turned_on":true})"});
    });
    eng::RecordingAdNetwork& applovin = *adClients.at(eng::AdNetworkKind::kAppLovin);
    double answered = advanceUntil([&] { return applovin.started; }, 1000);
    EXPECT_NEAR(answered, 300, 2 * kFrameMs) << "the rotation starts its networks";
    for (const char* service : {"kiip", "appsflyer"})
        EXPECT_EQ(startedAt(service), answered) << service;
}

}  // namespace
