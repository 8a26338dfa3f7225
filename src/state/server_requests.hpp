// How the game talks to the maker's two hosts: the game server's command addresses, the web site's
// pages and files, and the common parameters that every request carries.
#pragma once

#include <functional>
#include <string>

namespace eng {
struct HttpResponse;
}

namespace game {

class App;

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

// The game server's command address for "GET" or "POST"; any other method is logged and gives the
// address without its last element.
std::string getURL(App& app, const std::string& method);
// A page or file of the web site, always over plain http: siteURL(app, "vek/language.jsp").
std::string siteURL(const App& app, const std::string& path);

// The common parameters: "av=126&platform=..." in their fixed order, each value encoded as needed.
std::string getParametersForServer(const App& app);

// Sends a form command to the game server's POST address. body starts with "Command=".
void postCommand(App& app, const std::string& body,
                 std::function<void(const eng::HttpResponse&)> onAnswer);

}  // namespace game
