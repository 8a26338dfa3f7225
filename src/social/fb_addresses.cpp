#include "social/fb_addresses.hpp"

#include "build_keys.hpp"

// The application id comes from the keys file (cmake/build_keys.cmake); GLIMMERLO_FACEBOOK_DIALOG
// and GLIMMERLO_FACEBOOK_GRAPH are build settings (CMakeLists.txt).

namespace game {

namespace {

std::string chosen(const std::string& given, const std::string& built, const std::string& sandbox) {
    if (!given.empty()) return given;
    return built.empty() ? sandbox : built;
}

}  // namespace

eng::FacebookAddresses facebookAddresses(const eng::FacebookAddresses& given,
                                         const std::string& siteHost) {
    const std::string sandbox = "http://" + siteHost + "/fb";
    eng::FacebookAddresses a;
    a.appId = chosen(given.appId, build_keys::FACEBOOK_APP_ID, "");
    a.dialogUrl = chosen(given.dialogUrl, GLIMMERLO_FACEBOOK_DIALOG, sandbox);
    a.graphUrl = chosen(given.graphUrl, GLIMMERLO_FACEBOOK_GRAPH, sandbox);
    return a;
}

}  // namespace game
