// HTTP for the game: requests and downloads that never block. Answers are handed to their callbacks
// by poll(), which the engine calls once per frame, so they arrive between frames on the main
// thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/handle.hpp"
#include "engine/storage.hpp"

namespace eng {

struct HttpRequest {
    std::string method = "GET";  // "GET" or "POST"
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;  // POST: the form-encoded body, sent as it is
};

struct HttpResponse {
    bool isError = false;  // no HTTP answer: refused, no network, timed out, too large, bad request
    int status = -1;       // the HTTP status, or -1 without an answer
    std::string body;      // requests only; a download's body is in the file
    std::string error;     // what went wrong, when isError
    std::string path;      // downloads: the name written (only replaced on a 2xx answer)
};

// Where a download goes: a name in a storage area, opened as the storage opens every file.
struct DownloadTarget {
    Storage* storage = nullptr;
    Area area = Area::kDocuments;
    std::string name;
};

// Puts a complete body in place of the target's file at once (written beside it, then renamed
// over it). False with the reason.
bool saveDownload(const DownloadTarget& target, const std::string& body, std::string* error);

// A whole answer of that status: the body for a request; for a download (a target) the body
// saved in place of the file, only when the status is 2xx.
HttpResponse completeAnswer(int status, std::string body, const DownloadTarget* target);

using HttpId = Handle<struct HttpTag>;

class Http {
  public:
    using Callback = std::function<void(const HttpResponse&)>;

    virtual ~Http() = default;

    // The callback runs exactly once, from a later poll(), unless the request is cancelled first.
    virtual HttpId request(const HttpRequest& request, Callback done) = 0;
    // Writes the answer's body to the target. The old file stays as it was unless the answer is
    // complete and its status is 2xx.
    virtual HttpId download(const HttpRequest& request, DownloadTarget target, Callback done) = 0;
    // True when the request was still running; its callback will not run.
    virtual bool cancel(HttpId id) = 0;
    virtual void poll() = 0;
    virtual size_t inFlight() const = 0;
    // Blocks until an answer is ready for the next poll() or maxMs of real time have gone by, so
    // that a virtual clock does not run ahead of a real network.
    virtual void waitForAnswer(double maxMs) = 0;
};

// Requests refused before they start (a bad method, no network), answered at the next poll as
// every answer is: each implementation keeps one.
class EarlyFailures {
  public:
    using Ready = std::vector<std::pair<Http::Callback, HttpResponse>>;

    HttpId add(uint64_t id, Http::Callback done, const std::string& why);
    // True when it was waiting; its callback will not run.
    bool cancel(HttpId id);
    size_t size() const { return waiting_.size(); }
    // Hands the waiting answers over to the poll's list.
    void takeInto(Ready& ready);

  private:
    std::vector<std::pair<uint64_t, std::pair<Http::Callback, HttpResponse>>> waiting_;
};

// Bounds on every transfer, so that a stalled or hostile server cannot hang or flood the game.
struct HttpLimits {
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
    long lowSpeedBytesPerSecond = 32;  // slower than this ...
    long lowSpeedSeconds = 15;         // ... for this long aborts the transfer
    long maxRedirects = 5;
    size_t maxBodyBytes = 4u << 20;  // requests and downloads alike
};

// The real implementation: libcurl's multi interface on the desktop (no threads of its own), the
// browser's fetch on the web.
std::unique_ptr<Http> createHttp(const HttpLimits& limits = {});

// Percent-encodes everything but unreserved characters (RFC 3986), for URLs built by the engine.
std::string percentEncode(const std::string& text);

}  // namespace eng
