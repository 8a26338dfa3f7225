#include "social/fb_addresses.hpp"

#include <gtest/gtest.h>

#include <string>

#include "build_keys.hpp"

namespace {

// Each address is the command line's, else the build's; this build names none, so the site's
// sandbox serves both, and the application id is the keys file's.
TEST(FacebookAddresses, TheCommandLineOverridesEachBuildSetting) {
    struct Case {
        std::string appId, dialog, graph;
        std::string wantAppId, wantDialog, wantGraph;
    };
    const std::string keys = game::build_keys::FACEBOOK_APP_ID;
    const Case cases[] = {
        {"", "", "", keys, "http://site.test:8080/fb", "http://site.test:8080/fb"},
        {"123456789012345", "", "", "123456789012345", "http://site.test:8080/fb",
         "http://site.test:8080/fb"},
        {"", "https://dialog.test", "https://graph.test", keys, "https://dialog.test",
         "https://graph.test"},
    };
    for (const Case& c : cases) {
        const eng::FacebookAddresses a =
            game::facebookAddresses({c.appId, c.dialog, c.graph}, "site.test:8080");
        EXPECT_EQ(a.appId, c.wantAppId) << c.appId;
        EXPECT_EQ(a.dialogUrl, c.wantDialog) << c.dialog;
        EXPECT_EQ(a.graphUrl, c.wantGraph) << c.graph;
    }
}

}  // namespace
