// HTTP on libcurl's multi interface: no threads of its own, driven by the engine's poll().
#include <curl/curl.h>

#include <chrono>
#include <map>
#include <optional>

#include "engine/http.hpp"

namespace eng {

namespace {

// Lives on the heap behind a unique_ptr because libcurl keeps raw pointers into it (id, errorText,
// postBody and the struct itself). Moving the unique_ptr leaves those addresses valid; moving or
// copying the struct would not.
struct Transfer {
    uint64_t id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string postBody;  // must outlive the transfer: curl does not copy it
    std::string body;
    std::optional<DownloadTarget> target;
    size_t received = 0;
    size_t cap = 0;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {0};
    Http::Callback done;

    // The handle is cleaned up before the header list, which libcurl refers to without copying.
    // The handle must already have left the multi handle by now.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

// Runs inside curl_multi_perform. Returning less than n makes libcurl abort the transfer with a
// write error, so tooLarge records the real cause for finish(). With a cap of 100 and 90 bytes
// received, a piece of 10 is kept and a piece of 11 ends the transfer.
size_t onData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // curl's own size limit only trusts a declared length; a chunked answer is stopped here.
    if (t->received + n > t->cap) {
        t->tooLarge = true;
        return 0;
    }
    t->received += n;
    t->body.append(data, n);
    return n;
}

class CurlHttp : public Http {
  public:
    explicit CurlHttp(const HttpLimits& limits) : limits_(limits) {
        // Global initialisation runs once per process, however many CurlHttp objects are made. If
        // it fails, multi_ stays null and start() turns requests into early failures.
        static bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        if (initialised) multi_ = curl_multi_init();
    }

    // libcurl wants this order: easy handles leave the multi handle, are cleaned up (by ~Transfer
    // in clear()), and the multi handle goes last. Callbacks of transfers still running are
    // dropped without being called.
    ~CurlHttp() override {
        for (auto& [id, t] : running_) curl_multi_remove_handle(multi_, t->easy);
        running_.clear();
        if (multi_) curl_multi_cleanup(multi_);
    }

    HttpId request(const HttpRequest& request, Callback done) override {
        return start(request, std::nullopt, std::move(done));
    }

    HttpId download(const HttpRequest& request, DownloadTarget target, Callback done) override {
        return start(request, std::move(target), std::move(done));
    }

    // The handle must leave the multi handle before erase() runs ~Transfer, which cleans it up;
    // the callback is destroyed with it, uncalled. An id that is not running may belong to a
    // request that failed in start(), so failed_ is asked next.
    bool cancel(HttpId id) override {
        auto it = running_.find(id.id);
        if (it != running_.end()) {
            curl_multi_remove_handle(multi_, it->second->easy);
            running_.erase(it);
            return true;
        }
        return failed_.cancel(id);
    }

    // Requests that failed early count too, because their callbacks are still owed.
    size_t inFlight() const override { return running_.size() + failed_.size(); }

    void poll() override {
        // A request that fails inside a callback lands in failed_, not in this local list, so its
        // own callback waits for the next poll().
        EarlyFailures::Ready ready;
        failed_.takeInto(ready);
        if (multi_ && !running_.empty()) {
            int still = 0;
            // Does not block: it moves whatever data is ready, calling onData. Finished transfers
            // are then read from the message queue, not from the count.
            curl_multi_perform(multi_, &still);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                // Points at Transfer::id, as set in configure(), so it is valid only while the
                // Transfer lives.
                uint64_t* id = nullptr;
                curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &id);
                auto it = running_.find(*id);
                if (it == running_.end()) continue;
                std::unique_ptr<Transfer> t = std::move(it->second);
                running_.erase(it);
                curl_multi_remove_handle(multi_, t->easy);
                HttpResponse response = finish(*t, msg->data.result);
                ready.emplace_back(std::move(t->done), std::move(response));
            }
        }
        // Callbacks run last, so they may start or cancel requests freely.
        for (auto& [done, response] : ready) done(response);
    }

    // Drives transfers until one finishes or maxMs runs out, but runs no callbacks. A finished
    // transfer stays in running_ until poll(), which is what the comparison rests on: with three
    // started and one done, still is 2, and 2 < 3 returns.
    void waitForAnswer(double maxMs) override {
        using namespace std::chrono;
        if (failed_.size() > 0 || !multi_ || running_.empty()) return;
        const auto end = steady_clock::now() + duration<double, std::milli>(maxMs);
        for (;;) {
            int still = 0;
            curl_multi_perform(multi_, &still);
            // Fewer running than started: one has finished, and poll() will hand it over.
            if (static_cast<size_t>(still) < running_.size()) return;
            // Truncated to whole milliseconds: with 0.4 ms left this is 0 and the wait ends,
            // rather than spinning on zero timeouts.
            const auto left = duration_cast<milliseconds>(end - steady_clock::now()).count();
            if (left <= 0) return;
            // Wakes early on socket activity or for libcurl's own timers, hence the loop.
            curl_multi_poll(multi_, nullptr, 0, static_cast<int>(left), nullptr);
        }
    }

  private:
    HttpLimits limits_;
    CURLM* multi_ = nullptr;
    std::map<uint64_t, std::unique_ptr<Transfer>> running_;
    EarlyFailures failed_;
    // Early failures use up an id as well, so running_ and failed_ do not share one.
    uint64_t nextId_ = 1;

    // Does not call done itself, even on failure: the error is queued in failed_ and delivered by
    // poll(), so a caller has its id before the callback runs.
    HttpId start(const HttpRequest& request, std::optional<DownloadTarget> target, Callback done) {
        uint64_t id = nextId_++;
        if (!done) done = [](const HttpResponse&) {};
        if (request.method != "GET" && request.method != "POST")
            return failed_.add(id, std::move(done), "unsupported method " + request.method);
        if (!multi_) return failed_.add(id, std::move(done), "network unavailable");

        auto t = std::make_unique<Transfer>();
        t->id = id;
        t->done = std::move(done);
        t->cap = limits_.maxBodyBytes;
        t->easy = curl_easy_init();
        if (!t->easy) return failed_.add(id, std::move(t->done), "network unavailable");
        t->target = std::move(target);
        configure(*t, request);
        curl_multi_add_handle(multi_, t->easy);
        running_.emplace(id, std::move(t));
        return HttpId{id};
    }

    // libcurl copies string options such as the URL, but not the private pointer, error buffer,
    // header list or post body; those must point into t.
    void configure(Transfer& t, const HttpRequest& request) {
        CURL* e = t.easy;
        curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(e, CURLOPT_PRIVATE, &t.id);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        // A name still resolving when the request is cancelled or the game ends is left to its
        // resolver thread, not waited for (that wait held the exit for seconds).
        curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
        // Without this and the next option, a URL or a redirect could use other schemes libcurl
        // supports, such as file.
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, limits_.maxRedirects);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, limits_.totalTimeoutMs);
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, limits_.lowSpeedBytesPerSecond);
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, limits_.lowSpeedSeconds);
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.cap));
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onData);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        for (const auto& [name, value] : request.headers)
            t.headers = curl_slist_append(t.headers, (name + ": " + value).c_str());
        if (t.headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
        if (request.method == "POST") {
            // Copied because the caller's request may be gone before the transfer ends.
            t.postBody = request.body;
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.postBody.c_str());
            // Given a size, libcurl does not measure the body with strlen, so it may contain zero
            // bytes.
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(t.postBody.size()));
        }
    }

    // CURLE_OK means only that the transfer completed: a 404 also goes on to completeAnswer with
    // its status.
    HttpResponse finish(Transfer& t, CURLcode result) {
        HttpResponse response;
        if (t.target) response.path = t.target->name;
        if (result != CURLE_OK) {
            response.isError = true;
            if (t.tooLarge || result == CURLE_FILESIZE_EXCEEDED)
                response.error = "answer larger than " + std::to_string(t.cap) + " bytes";
            else
                response.error = t.errorText[0] ? t.errorText : curl_easy_strerror(result);
            return response;
        }
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        return completeAnswer(static_cast<int>(status), std::move(t.body),
                              t.target ? &*t.target : nullptr);
    }
};

}  // namespace

// Gives an object even when libcurl could not start; its requests then fail through their
// callbacks.
std::unique_ptr<Http> createHttp(const HttpLimits& limits) {
    return std::make_unique<CurlHttp>(limits);
}

}  // namespace eng
