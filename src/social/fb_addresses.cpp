#include "social/fb_addresses.hpp"

#include "build_keys.hpp"
#include "startup/command_line.hpp"

// The application id comes from the keys file (cmake/build_keys.cmake); GLIMMERLO_FACEBOOK_DIALOG
// and GLIMMERLO_FACEBOOK_GRAPH are build settings (CMakeLists.txt).

namespace game {

namespace {

std::string chosen(const std::string& given, const std::string& built, const std::string& sandbox) {
    if (!given.empty()) return given;
    return built.empty() ? sandbox : built;
}

}  // namespace

eng::FacebookAddresses facebookAddresses(const LaunchOptions& launch, const std::string& siteHost) {
    const std::string sandbox = "http://" + siteHost + "/fb";
    eng::FacebookAddresses a;
    a.appId = chosen(launch.facebookAppId, build_keys::FACEBOOK_APP_ID, "");
    a.dialogUrl = chosen(launch.facebookDialog, GLIMMERLO_FACEBOOK_DIALOG, sandbox);
    a.graphUrl = chosen(launch.facebookGraph, GLIMMERLO_FACEBOOK_GRAPH, sandbox);
    return a;
}

}  // namespace game
