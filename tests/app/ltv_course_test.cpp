// Value tracking in the composed game: its reports carry the social session's fields the App's
// session gives, and its advert events reach the attribution service.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online_fixture.hpp"
#include "state/ltv.hpp"

namespace {

// Launches the composed game with scripted answers, lets its start-up value report go out, then
// checks the report's body and the attribution events that two advert calls add. Both checks read
// recordings: the requests the fake HTTP kept and the entries of the analytics log.
class LtvCourse : public OnlineFixture {
  protected:
    std::vector<std::string> reportBodies() {
        std::vector<std::string> bodies;
        for (auto& sent : http->sent())
            if (sent.request.body.rfind("Command=Games_ReportLTV", 0) == 0)
                bodies.push_back(sent.request.body);
        return bodies;
    }
};

TEST_F(LtvCourse, ReportsCarryTheSocialFieldsAndAdvertsReachAttribution) {
    launch(kStartWall, [](eng::FakeHttp& h) {
        h.answer("Games_GetSettings2", {300, 200, "{}"});
        h.answer("/es/s/CP", {0, 200, R"({"status":0})"});
    });
    // Long enough for the settings answer at 300 ms and the start-up report after it.
    advance(2100);
    auto bodies = reportBodies();
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_NE(bodies[0].find("&gamesPlayed=0&faid=123456789012345&av=126&"), std::string::npos)
        << "nobody logged in: the app's id alone; " << bodies[0];

    app->ltv->recordAdView();
    app->ltv->recordAdClick();
    std::vector<std::string> attribution;
    for (const eng::AnalyticsEntry& e : engine().analyticsLog().entries())
        if (e.service == "appsflyer" && (e.event == "AdView" || e.event == "AdClick"))
            attribution.push_back(e.event + " " + e.fields.value("value", ""));
    // The view's entry has no value, so its string ends in the joining space.
    EXPECT_EQ(attribution, (std::vector<std::string>{"AdView ", "AdClick 0.021"}));
}

}  // namespace
