// The social service's connector: log-in, graph requests, the web dialogs and the install
// publishing. Every answer comes back as one kind of event, handed to the listener between frames
// (from update(), which the engine calls once a frame), never from inside a call.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace eng {

// Where the service lives: build settings, overridden for one run on the command line.
struct FacebookAddresses {
    std::string appId;      // the application id, 15 decimal digits
    std::string dialogUrl;  // the dialogs' base address, e.g. "https://www.facebook.com"
    std::string graphUrl;   // the graph's base address, e.g. "https://graph.facebook.com"
};

struct FacebookEvent {
    enum class Kind { kSession, kRequest, kDialog };
    enum class Session { kLogin, kLogout, kLoginFailed };

    Kind kind = Kind::kSession;
    Session session = Session::kLoginFailed;  // Session events
    std::string token;                        // Session Login: the access token
    bool isError = false;                     // Request events
    std::string response;                     // Request: the answer's text; Dialog: the result
};

class Facebook {
  public:
    using Listener = std::function<void(const FacebookEvent&)>;
    using Params = std::vector<std::pair<std::string, std::string>>;

    virtual ~Facebook() = default;

    virtual void setListener(Listener listener) = 0;
    // The token a request goes out with; a log-in while one is held opens the session with it.
    virtual void setAccessToken(const std::string& token) = 0;
    virtual void login(const std::string& appId, const std::vector<std::string>& permissions) = 0;
    // method "GET", "POST" or "DELETE"; path relative to the graph's base ("me", a request id).
    virtual void request(const std::string& path, const std::string& method,
                         const Params& params) = 0;
    virtual void showDialog(const std::string& name, const Params& params) = 0;
    virtual void publishInstall(const std::string& appId) = 0;
    // Serves what is waiting (the loopback answer, finished requests); never blocks.
    virtual void update() = 0;
};

}  // namespace eng
