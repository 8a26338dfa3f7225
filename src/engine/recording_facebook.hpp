// The connector double for tests: keeps every call, and hands the events a test queues to the
// listener at the next update(), as the service's answers would come.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/facebook.hpp"

namespace eng {

class RecordingFacebook : public Facebook {
  public:
    struct Call {
        std::string what;  // "login", "request", "dialog", "install"
        std::string name;  // request path, dialog name or application id
        std::string method;
        std::vector<std::string> permissions;
        Params params;
    };

    void setListener(Listener listener) override { listener_ = std::move(listener); }
    void setAccessToken(const std::string& token) override { token_ = token; }
    void login(const std::string& appId, const std::vector<std::string>& permissions) override;
    void request(const std::string& path, const std::string& method, const Params& params) override;
    void showDialog(const std::string& name, const Params& params) override;
    void publishInstall(const std::string& appId) override;
    void update() override;

    void queue(FacebookEvent event) { queued_.push_back(std::move(event)); }
    void queueLogin(const std::string& token);
    void queueRequest(bool isError, const std::string& response);
    void queueDialog(const std::string& result);

    const std::vector<Call>& calls() const { return calls_; }
    // The calls of one kind, in order.
    std::vector<Call> callsOf(const std::string& what) const;
    const std::string& token() const { return token_; }

  private:
    Listener listener_;
    std::string token_;
    std::vector<Call> calls_;
    std::deque<FacebookEvent> queued_;
};

}  // namespace eng
