#include "state/bsi.hpp"

#include <gtest/gtest.h>

#include "online_fixture.hpp"

using eng::Json;

namespace {

class BsiTest : public OnlineFixture {};

TEST_F(BsiTest, FirstAndSecondLaunch) {
    launch(kStartWall);
    game::Bsi& first = *app->bsi;
    EXPECT_EQ(first.getSessionNumber(), 1);
    EXPECT_EQ(first.getVersionLastRun(), 0);
    EXPECT_EQ(first.getTimeSinceLastUse(), int64_t(kStartWall));
    EXPECT_EQ(first.getFirstTimeUse(), int64_t(kStartWall));
    EXPECT_EQ(first.getVersionWhenInstalled(), 126);
    EXPECT_EQ(first.getTimeOfThisSessionStartup(), int64_t(kStartWall));

    launch(kStartWall + 600);
    game::Bsi& second = *app->bsi;
    EXPECT_EQ(second.getSessionNumber(), 2);
    EXPECT_EQ(second.getTimeSinceLastUse(), 600);
    EXPECT_EQ(second.getVersionLastRun(), 126);
    EXPECT_EQ(second.getFirstTimeUse(), int64_t(kStartWall));
    EXPECT_EQ(second.savedData()["timeOfLastUse"], int64_t(kStartWall) + 600);
}

TEST_F(BsiTest, AnUpdateKeepsTheInstalledVersion) {
    saveDocument("bsi.txt", {{"firstTimeUse", 1600000000},
                             {"sessionNumber", 41},
                             {"versionWhenInstalled", 125},
                             {"timeOfLastUse", 1699990000},
                             {"versionLastRun", 125}});
    launch(kStartWall);
    EXPECT_EQ(app->bsi->getVersionWhenInstalled(), 125);
    EXPECT_EQ(app->bsi->getVersionLastRun(), 125);
    EXPECT_EQ(app->bsi->getSessionNumber(), 42);
    EXPECT_EQ(app->bsi->getTimeSinceLastUse(), 10000);
    std::optional<Json> saved = loadDocument("bsi.txt");
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)["versionLastRun"], 126);
    EXPECT_EQ((*saved)["versionWhenInstalled"], 125);
}

TEST_F(BsiTest, AnUntrustedRecordStartsAfreshFieldByField) {
    saveDocument("bsi.txt", {{"firstTimeUse", "yesterday"},
                             {"sessionNumber", -5},
                             {"versionWhenInstalled", 120},
                             {"timeOfLastUse", 1e300}});
    launch(kStartWall);
    EXPECT_EQ(app->bsi->getFirstTimeUse(), int64_t(kStartWall));
    EXPECT_EQ(app->bsi->getSessionNumber(), 1);
    EXPECT_EQ(app->bsi->getVersionWhenInstalled(), 120) << "the good field is kept";
    EXPECT_EQ(app->bsi->getTimeSinceLastUse(), int64_t(kStartWall));
}

}  // namespace
