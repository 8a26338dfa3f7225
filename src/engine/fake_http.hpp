// A scripted Http for tests and automation: answers are queued by URL, each after a delay in
// engine milliseconds, and every request sent is kept for inspection. A request with no queued
// answer stays pending, as with a server that never replies.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/http.hpp"

namespace eng {

class Clock;

class FakeHttp : public Http {
  public:
    struct Answer {
        double delayMs = 0;
        int status = 200;
        std::string body;
        bool refused = false;  // no connection: isError with the text "connection refused"
    };

    struct Sent {
        HttpId id;
        HttpRequest request;
        std::string downloadName;  // empty for a plain request
        double atMs = 0;
        bool cancelled = false;
    };

    explicit FakeHttp(const Clock& clock);

    // The next request whose URL (or, for a form command, body) contains urlPart gets this answer
    // (answers for one part are used in the order queued; the first matching part queued wins).
    void answer(const std::string& urlPart, Answer answer);
    // No network at all: every request from now on fails at once, whatever is queued.
    void setOffline(bool offline) { offline_ = offline; }

    const std::vector<Sent>& sent() const { return sent_; }
    // The requests whose URL contains urlPart, in the order sent.
    std::vector<Sent> sentTo(const std::string& urlPart) const;

    HttpId request(const HttpRequest& request, Callback done) override;
    HttpId download(const HttpRequest& request, DownloadTarget target, Callback done) override;
    bool cancel(HttpId id) override;
    void poll() override;
    size_t inFlight() const override { return pending_.size(); }
    // Scripted answers come due on the engine's clock, not in real time.
    void waitForAnswer(double) override {}

  private:
    struct Queued {
        std::string urlPart;
        Answer answer;
    };
    struct Pending {
        uint64_t id;
        std::optional<DownloadTarget> target;
        Callback done;
        bool answered;
        double dueMs;
        Answer answer;
    };

    const Clock& clock_;
    bool offline_ = false;
    std::deque<Queued> queued_;
    std::vector<Pending> pending_;
    std::vector<Sent> sent_;
    uint64_t nextId_ = 1;

    HttpId start(const HttpRequest& request, std::optional<DownloadTarget> target, Callback done);
    void match(Pending& pending, const HttpRequest& request);
    static HttpResponse respond(const Pending& pending);
};

}  // namespace eng
