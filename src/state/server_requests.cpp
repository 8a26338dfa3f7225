#include "state/server_requests.hpp"

#include "app.hpp"
#include "startup/config.hpp"
#include "startup/globals.hpp"
#include "state/bsi.hpp"
#include "state/settings.hpp"
#include "toolkit/log.hpp"
#include "toolkit/string_extensions.hpp"

// GLIMMERLO_GAME_SERVER, GLIMMERLO_SITE and GLIMMERLO_APP_TRAILERS are build settings
// (CMakeLists.txt).

namespace game {

namespace {

const char* word(bool value) {
    return value ? "true" : "false";
}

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

std::string getURL(App& app, const std::string& method) {
    std::string base =
        (app.settings && app.settings->getBool("useSSL", false) ? "https://" : "http://") +
        app.hosts.gameServer + "/es/s/";
    if (method == "GET") return base + "Ctrl";
    if (method == "POST") return base + "CP";
    app.log->show("ERROR in call to getURL()!");
    return base;
}

std::string siteURL(const App& app, const std::string& path) {
    return "http://" + app.hosts.site + "/" + path;
}

std::string getParametersForServer(const App& app) {
    const Platform& platform = app.config.platform;
    const DeviceGlobals& device = app.config.device;
    ParameterText p;
    p.add("av", APP_VERSION);
    p.addEncoded("platform", platform.name);
    p.addEncoded("model", device.MODEL);
    p.addEncoded("platformVersion", platform.version);
    p.addEncoded("ctry", device.COUNTRY);
    p.addEncoded("lang", device.LANGUAGE);
    if (app.bsi) {
        p.add("ftu", app.bsi->getFirstTimeUse());
        p.add("avwi", app.bsi->getVersionWhenInstalled());
        p.add("tslu", app.bsi->getTimeSinceLastUse());
    }
    if (app.settings) {
        p.add("nsc", app.settings->numServerCalls());
        p.add("ltsd", app.settings->lastTimeShowedDialog());
        p.add("nds", app.settings->noDialogStreak());
    }
    p.add("kindle", word(device.KINDLE));
    p.add("nook", word(device.NOOK));
    p.addEncoded("ifa", device.IFA);
    p.add("ifate", device.IFATE);
    p.addEncoded("ifv", device.IFV);
    if (const std::optional<AdvertisingId>& ad = app.advertisingId) {
        p.addEncoded("Ad_Id", ad->id);
        p.addEncoded("Ad_Tracking_Enabled", word(ad->trackingEnabled));
    }
    p.add("fps", FPS);
    p.addEncoded("did", device.UUID);
    p.add("realAppLovinPlugin", "true");
    p.add("realChartboostPlugin", "true");
    return p.text();
}

void postCommand(App& app, const std::string& body,
                 std::function<void(const eng::HttpResponse&)> onAnswer) {
    eng::HttpRequest request;
    request.method = "POST";
    request.url = getURL(app, "POST");
    request.headers = {{"Accept-Language", "en-US"},
                       {"Content-Type", "application/x-www-form-urlencoded"}};
    request.body = body;
    app.engine().http().request(request, std::move(onAnswer));
}

}  // namespace game
