// The connector on a desktop, speaking the service's web protocol. Log-in is the installed-app
// OAuth flow: the browser opens the log-in dialog with a redirect_uri on a loopback port that the
// game listens on for that one answer, the `state` is checked on return and the code is exchanged
// for a token. Graph requests go to the graph address with the token as a bearer header; the
// requests dialog is the web dialog, whose redirect carries "request=...&to[0]=...". Addresses
// must be https, or plain http to this machine (the sandbox).
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "engine/facebook.hpp"
#include "engine/loopback_listener.hpp"

namespace eng {

class Clock;
class Http;
class Services;

class WebFacebook : public Facebook {
  public:
    // How long a loopback listener waits for the browser before the flow counts as failed.
    static constexpr double kListenLimitMs = 180000;

    WebFacebook(FacebookAddresses addresses, Http& http, Services& services, const Clock& clock);
    ~WebFacebook() override;

    void setListener(Listener listener) override { listener_ = std::move(listener); }
    void setAccessToken(const std::string& token) override { token_ = token; }
    void login(const std::string& appId, const std::vector<std::string>& permissions) override;
    void request(const std::string& path, const std::string& method, const Params& params) override;
    void showDialog(const std::string& name, const Params& params) override;
    void publishInstall(const std::string& appId) override;
    void update() override;

    // The loopback port waiting for the browser, or 0.
    int listeningPort() const { return listener_open_ ? loopback_.port() : 0; }

  private:
    enum class Flow { kNone, kLogin, kDialog };

    FacebookAddresses addresses_;
    Http& http_;
    Services& services_;
    const Clock& clock_;
    Listener listener_;
    std::string token_;
    LoopbackListener loopback_;
    bool listener_open_ = false;
    Flow flow_ = Flow::kNone;
    std::string state_;
    std::string redirectUri_;
    double deadlineMs_ = 0;
    std::deque<FacebookEvent> queued_;  // delivered by update()
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    void emit(FacebookEvent event);
    void sessionEvent(FacebookEvent::Session session, const std::string& token = "");
    bool startListening(Flow flow);
    void stopListening();
    void serveLoopback();
    void onRedirect(const std::string& target);
    void exchangeCode(const std::string& code);
};

// True for https, and for http to a loopback host (127.x, ::1, localhost).
bool safeAddress(const std::string& url);
bool isLoopbackHost(const std::string& host);
// "a=1&b=%5B" -> {{"a","1"},{"b","["}}, + as space.
Facebook::Params parseQuery(const std::string& query);

}  // namespace eng
