#include "social/fb_utils.hpp"

#include "engine/http.hpp"

namespace game {

FbUtils::FbUtils(Saver& saver, Toast& toast, Utils& utils, FbServices services, FbLinks links,
                 FbOptions options)
    : saver_(saver),
      toast_(toast),
      utils_(utils),
      sv_(services),
      links_(std::move(links)),
      options_(std::move(options)),
      data_(eng::Json::object()) {
    fanPageUrl_ = options_.siteUrl + "/" + options_.appCode + "_fb_fan_page.jsp";
}

FbUtils::~FbUtils() = default;

bool FbUtils::IsLoggedIn() const {
    return false;
}

std::optional<std::string> FbUtils::GetUserId() const {
    return std::nullopt;
}

const std::string& FbUtils::GetAppId() const {
    return options_.addresses.appId;
}

std::string FbUtils::generateFbParams() {
    return "&faid=" + GetAppId();
}

void FbUtils::PublishInstall() {}
void FbUtils::StartupLogin() {}
void FbUtils::LoginThenRunFunction(std::function<void()>) {}
void FbUtils::RequestsDialog(eng::Json, std::function<void(int)>) {}
void FbUtils::Delete(const std::string&) {}
void FbUtils::storePicURL(const std::string& userId, const std::string& url) {
    picUrls_[userId] = url;
}
std::string FbUtils::getPicURL(const std::string&, float, float) const {
    return "";
}
std::shared_ptr<eng::Group> FbUtils::getFacebookPicAsDisplayObject(const std::string&,
                                                                   std::optional<eng::Color>, float,
                                                                   float) {
    return std::make_shared<eng::Group>();
}
FbCommand FbUtils::pendingCommand() const {
    return FbCommand::None;
}
int FbUtils::friendsWithApp() const {
    return 0;
}
int FbUtils::numRequestsSent() const {
    return 0;
}
void FbUtils::onEvent(const eng::FacebookEvent&) {}

}  // namespace game
