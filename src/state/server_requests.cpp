/*
 * Builds the game server's addresses and the common parameter text, and posts form commands there.
 * The settings facts are fetched through settingsFacts_ on each use, so a changed SSL choice or
 * counter shows in the next request. Hosts, config and advertising id are held by reference: later
 * changes to them are seen as well, and they must outlive this object. postCommand() finds its own
 * address, but callers put getParametersForServer() into their body or query themselves.
 */
#include "state/server_requests.hpp"

#include "setup/globals.hpp"
#include "state/bsi.hpp"
#include "toolkit/log.hpp"
#include "toolkit/string_extensions.hpp"

// GLIMMERLO_GAME_SERVER, GLIMMERLO_SITE and GLIMMERLO_APP_TRAILERS are build settings
// (CMakeLists.txt).

namespace game {

namespace {

const char* word(bool value) {
    return value ? "true" : "false";
}

// Joins name=value pairs with '&' between them and none in front, so callers write their own
// separator before the finished text. add() writes a value as it stands and suits numbers and
// fixed words; other text goes through addEncoded().
class ParameterText {
  public:
    void add(const char* name, const std::string& value) {
        if (!text_.empty()) text_ += '&';
        text_ += name;
        text_ += '=';
        text_ += value;
    }
    void addEncoded(const char* name, const std::string& value) {
        add(name, *strings::urlEncode(value));
    }
    void add(const char* name, int64_t value) { add(name, std::to_string(value)); }
    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

}  // namespace

ServerHosts defaultServerHosts() {
    return {GLIMMERLO_GAME_SERVER, GLIMMERLO_SITE, GLIMMERLO_APP_TRAILERS};
}

std::string hostOfAddress(const std::string& address) {
    std::string host = address;
    for (const char* scheme : {"http://", "https://"}) {
        if (host.rfind(scheme, 0) == 0) {
            host.erase(0, std::char_traits<char>::length(scheme));
            break;
        }
    }
    while (!host.empty() && host.back() == '/') host.pop_back();
    return host;
}

ServerRequests::ServerRequests(eng::Http& http, const ServerHosts& hosts, const Config& config,
                               const Bsi& bsi, Log& log,
                               const std::optional<AdvertisingId>& advertisingId,
                               std::function<SettingsFacts()> settingsFacts)
    : http_(http),
      hosts_(hosts),
      config_(config),
      bsi_(bsi),
      log_(log),
      advertisingId_(advertisingId),
      settingsFacts_(std::move(settingsFacts)) {}

std::string ServerRequests::getURL(const std::string& method) const {
    std::string base =
        (settingsFacts_().useSsl ? "https://" : "http://") + hosts_.gameServer + "/es/s/";
    if (method == "GET") return base + "Ctrl";
    if (method == "POST") return base + "CP";
    log_.show("ERROR in call to getURL()!");
    return base;
}

std::string ServerRequests::siteURL(const std::string& path) const {
    return "http://" + hosts_.site + "/" + path;
}

std::string ServerRequests::getParametersForServer() const {
    const Platform& platform = config_.platform;
    const DeviceGlobals& device = config_.device;
    // Taken once, so the three counters below come from the same moment.
    const SettingsFacts settings = settingsFacts_();
    ParameterText p;
    p.add("av", kAppVersion);
    p.addEncoded("platform", platform.name);
    p.addEncoded("model", device.model);
    p.addEncoded("platformVersion", platform.version);
    p.addEncoded("ctry", device.country);
    p.addEncoded("lang", device.language);
    p.add("ftu", bsi_.getFirstTimeUse());
    p.add("avwi", bsi_.getVersionWhenInstalled());
    p.add("tslu", bsi_.getTimeSinceLastUse());
    p.add("nsc", settings.numServerCalls);
    p.add("ltsd", settings.lastTimeShowedDialog);
    p.add("nds", settings.noDialogStreak);
    p.add("kindle", word(device.kindle));
    p.add("nook", word(device.nook));
    p.addEncoded("ifa", device.ifa);
    p.add("ifate", device.ifate);
    p.addEncoded("ifv", device.ifv);
    // Until an id is known both names are left out altogether, rather than sent with empty values.
    if (advertisingId_) {
        p.addEncoded("Ad_Id", advertisingId_->id);
        p.addEncoded("Ad_Tracking_Enabled", word(advertisingId_->trackingEnabled));
    }
    p.add("fps", kFps);
    p.addEncoded("did", device.uuid);
    p.add("realAppLovinPlugin", "true");
    p.add("realChartboostPlugin", "true");
    return p.text();
}

// What the http layer returns for the request is not kept, so a command cannot be cancelled from
// here. Whatever onAnswer captures must still be alive when the answer comes.
void ServerRequests::postCommand(const std::string& body,
                                 std::function<void(const eng::HttpResponse&)> onAnswer) {
    eng::HttpRequest request;
    request.method = "POST";
    request.url = getURL("POST");
    request.headers = {{"Accept-Language", "en-US"},
                       {"Content-Type", "application/x-www-form-urlencoded"}};
    request.body = body;
    http_.request(request, std::move(onAnswer));
}

}  // namespace game
