// How the game talks to the maker's two hosts: the game server's command addresses, the web site's
// pages and files, and the common parameters that every request carries.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/http.hpp"
#include "setup/config.hpp"

namespace game {

class Bsi;
class Log;

// Where the game's requests go. Build settings, overridden on the command line; nothing the
// servers answer can change them.
struct ServerHosts {
    std::string gameServer;   // host[:port][/prefix], without scheme
    std::string site;         // likewise
    std::string appTrailers;  // likewise
};

// The platform's advertising identifier and whether its service allows tracking; fixed for the
// run.
struct AdvertisingId {
    std::string id;
    bool trackingEnabled = false;
};

// The build's default hosts.
ServerHosts defaultServerHosts();
// "http://host:8080/" or "host:8080" -> "host:8080": the form ServerHosts keeps.
std::string hostOfAddress(const std::string& address);

// What the requests read from the remote settings. The settings send requests themselves, so the
// App hands their facts over as a function rather than the settings being known here.
struct SettingsFacts {
    bool useSsl = false;
    int64_t numServerCalls = 0;
    int64_t lastTimeShowedDialog = 0;
    int64_t noDialogStreak = 0;
};

class ServerRequests {
  public:
    ServerRequests(eng::Http& http, const ServerHosts& hosts, const Config& config, const Bsi& bsi,
                   Log& log, const std::optional<AdvertisingId>& advertisingId,
                   std::function<SettingsFacts()> settingsFacts);

    const ServerHosts& hosts() const { return hosts_; }

    // The game server's command address for "GET" or "POST"; any other method is logged and gives
    // the address without its last element.
    std::string getURL(const std::string& method) const;
    // A page or file of the web site, always over plain http: siteURL("vek/language.jsp").
    std::string siteURL(const std::string& path) const;

    // The common parameters: "av=126&platform=..." in their fixed order, each value encoded as
    // needed.
    std::string getParametersForServer() const;

    // Sends a form command to the game server's POST address. body starts with "Command=".
    void postCommand(const std::string& body,
                     std::function<void(const eng::HttpResponse&)> onAnswer);

  private:
    eng::Http& http_;
    const ServerHosts& hosts_;
    const Config& config_;
    const Bsi& bsi_;
    Log& log_;
    // Set by the ad rotation as it loads; until then no request carries one.
    const std::optional<AdvertisingId>& advertisingId_;
    std::function<SettingsFacts()> settingsFacts_;
};

}  // namespace game
