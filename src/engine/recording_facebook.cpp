/*
 * Stores each request the game makes and plays back answers that the test has queued. The queue
 * methods build an event and update() hands the waiting ones to the listener in order, so no
 * answer arrives inside the call that asked for it.
 */
#include "engine/recording_facebook.hpp"

namespace eng {

void RecordingFacebook::login(const std::string& appId,
                              const std::vector<std::string>& permissions) {
    calls_.push_back({"login", appId, "", permissions, {}});
}

void RecordingFacebook::request(const std::string& path, const std::string& method,
                                const Params& params) {
    calls_.push_back({"request", path, method, {}, params});
}

void RecordingFacebook::showDialog(const std::string& name, const Params& params) {
    calls_.push_back({"dialog", name, "", {}, params});
}

void RecordingFacebook::publishInstall(const std::string& appId) {
    calls_.push_back({"install", appId, "", {}, {}});
}

void RecordingFacebook::update() {
    std::deque<FacebookEvent> due;
    // Emptied before the delivery, so events queued by the listener itself wait for the next
    // update() and do not disturb this loop. Without a listener the due events are lost.
    due.swap(queued_);
    for (const FacebookEvent& event : due)
        if (listener_) listener_(event);
}

// Only announces the login; token() changes when the game calls setAccessToken().
void RecordingFacebook::queueLogin(const std::string& token) {
    FacebookEvent e;
    e.kind = FacebookEvent::Kind::kSession;
    e.session = FacebookEvent::Session::kLogin;
    e.token = token;
    queue(e);
}

void RecordingFacebook::queueRequest(bool isError, const std::string& response) {
    FacebookEvent e;
    e.kind = FacebookEvent::Kind::kRequest;
    e.isError = isError;
    e.response = response;
    queue(e);
}

// The result travels in the event's response field, as a request's answer does.
void RecordingFacebook::queueDialog(const std::string& result) {
    FacebookEvent e;
    e.kind = FacebookEvent::Kind::kDialog;
    e.response = result;
    queue(e);
}

std::vector<RecordingFacebook::Call> RecordingFacebook::callsOf(const std::string& what) const {
    std::vector<Call> out;
    for (const Call& c : calls_)
        if (c.what == what) out.push_back(c);
    return out;
}

}  // namespace eng
