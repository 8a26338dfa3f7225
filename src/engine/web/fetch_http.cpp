// HTTP on the browser's fetch. A transfer runs in the page's JavaScript; poll() takes the finished
// ones once a frame, as on the desktop. The page's own table entry is dropped before a fetch is
// aborted, so an aborted fetch has no one left to answer.
#include <emscripten.h>

#include <strings.h>

#include <map>
#include <optional>

#include "engine/http.hpp"
#include "engine/json.hpp"

namespace eng {

namespace {

// Starts the fetch. The size cap is checked as the body streams in (a declared length is not
// trusted); no answer's head within connectMs, no new bytes within stallMs or no whole answer
// within totalMs fail it.
EM_JS(void, js_fetch_start,
      (int id, const char* method, const char* url, const char* headers, const char* body,
       int bodyLength, int cap, int connectMs, int totalMs, int stallMs),
      {
          var fetches = Module.glimmerloFetches || (Module.glimmerloFetches = {});
          var entry = {controller : new AbortController(), status : -2, bytes : null};
          fetches[id] = entry;
          var settle = function(status, bytes) {
              // The first outcome wins. A late timer, chunk or rejection finds the status already
              // set, or the entry gone from the table after a cancel, and changes nothing.
              if (fetches[id] != entry || entry.status != -2) return;
              clearTimeout(entry.total);
              clearTimeout(entry.stall);
              entry.status = status;
              entry.bytes = bytes;
          };
          var fail = function(why) {
              // Settling comes before the abort: aborting makes the pending fetch or read reject,
              // which lands in the catch below and calls fail again. By then the entry is settled,
              // so the first reason is kept.
              settle(-1, new TextEncoder().encode(why));
              entry.controller.abort();
          };
          var stallAfter = function(ms, why) {
              // One timer serves two limits: it first waits connectMs for the answer's head, then
              // is replaced before each read to wait stallMs for more bytes.
              clearTimeout(entry.stall);
              entry.stall = setTimeout(
                  function() { fail(why); }, ms);
          };
          entry.total = setTimeout(
              function() { fail("timed out after " + totalMs + " ms"); }, totalMs);
          stallAfter(connectMs, "no answer within " + connectMs + " ms");
          var init = {
              method : UTF8ToString(method),
              headers : JSON.parse(UTF8ToString(headers)),
              signal : entry.controller.signal,
              cache : "no-store"
          };
          if (init.method == "POST") init.body = HEAPU8.slice(body, body + bodyLength);
          fetch(UTF8ToString(url), init)
              .then(function(response) {
                  // A response may have no body at all; next() then finishes at once with zero
                  // bytes.
                  var reader = response.body ? response.body.getReader() : null;
                  var chunks = [];
                  var received = 0;
                  var finish = function() {
                      var all = new Uint8Array(received);
                      var at = 0;
                      chunks.forEach(function(c) {
                          all.set(c, at);
                          at += c.length;
                      });
                      settle(response.status, all);
                  };
                  var next = function() {
                      if (!reader) return finish();
                      stallAfter(stallMs, "the answer stalled for " + stallMs + " ms");
                      return reader.read().then(function(part) {
                          if (part.done) return finish();
                          received += part.value.length;
                          // Tested before the chunk is kept, so no more than cap bytes are ever
                          // held in chunks. An answer of exactly cap bytes passes. Returning
                          // without next() ends the reading.
                          if (received > cap) return fail("answer larger than " + cap + " bytes");
                          chunks.push(part.value);
                          return next();
                      });
                  };
                  return next();
              })
              .catch(function(e) { fail(String((e && e.message) || e)); });
      });

// -2 while running, -1 failed (the bytes are the reason), else the HTTP status.
EM_JS(int, js_fetch_status, (int id), { return Module.glimmerloFetches[id].status; });
// Valid only once the status is no longer -2: bytes is null while the transfer runs. It must also
// be asked before js_fetch_take, which deletes the entry.
EM_JS(int, js_fetch_size, (int id), { return Module.glimmerloFetches[id].bytes.length; });
// Copies the body (or the reason) out and forgets the transfer.
EM_JS(void, js_fetch_take, (int id, char* out), {
    HEAPU8.set(Module.glimmerloFetches[id].bytes, out);
    delete Module.glimmerloFetches[id];
});
// An id no longer in the table is ignored. The timers are cleared here because settle() returns
// early for a removed entry and would not reach its own clearing.
EM_JS(void, js_fetch_abort, (int id), {
    var entry = Module.glimmerloFetches[id];
    if (!entry) return;
    delete Module.glimmerloFetches[id];
    clearTimeout(entry.total);
    clearTimeout(entry.stall);
    entry.controller.abort();
});

// The C++ half of a running fetch; the page's table holds the other half under the same id.
// Without a target it is a plain request.
struct Transfer {
    std::optional<DownloadTarget> target;
    Http::Callback done;
};

// Pairs running_ with the page's table: start() fills both, while poll(), cancel() and the
// destructor empty both. Requests refused before a fetch began wait in failed_ instead, so their
// callbacks too run from poll() and not inside request() or download().
class FetchHttp : public Http {
  public:
    explicit FetchHttp(const HttpLimits& limits) : limits_(limits) {}

    // Transfers still running are aborted and their callbacks dropped uncalled.
    ~FetchHttp() override {
        for (auto& [id, t] : running_) js_fetch_abort(static_cast<int>(id));
    }

    HttpId request(const HttpRequest& request, Callback done) override {
        return start(request, std::nullopt, std::move(done));
    }

    HttpId download(const HttpRequest& request, DownloadTarget target, Callback done) override {
        return start(request, std::move(target), std::move(done));
    }

    // An id is either in running_ or, when start() refused it, in failed_, so both are tried.
    bool cancel(HttpId id) override {
        auto it = running_.find(id.id);
        if (it != running_.end()) {
            js_fetch_abort(static_cast<int>(id.id));
            running_.erase(it);
            return true;
        }
        return failed_.cancel(id);
    }

    size_t inFlight() const override { return running_.size() + failed_.size(); }

    void poll() override {
        // Refused requests are gathered first, then the finished transfers in order of id, as the
        // map is sorted by it.
        EarlyFailures::Ready ready;
        failed_.takeInto(ready);
        for (auto it = running_.begin(); it != running_.end();) {
            const int id = static_cast<int>(it->first);
            const int status = js_fetch_status(id);
            if (status == -2) {
                ++it;
                continue;
            }
            // The size is read first because the buffer must be long enough for js_fetch_take to
            // write the whole body straight into it.
            std::string bytes(static_cast<size_t>(js_fetch_size(id)), '\0');
            js_fetch_take(id, bytes.data());
            // The callback and the target are separate fields, so moving one out while finish()
            // uses the other is fine; both must be done with before the erase.
            ready.emplace_back(std::move(it->second.done),
                               finish(it->second, status, std::move(bytes)));
            it = running_.erase(it);
        }
        // Callbacks run last, so they may start or cancel requests freely.
        for (auto& [done, response] : ready) done(response);
    }

    // The browser's clock is real: no frame waits for the network.
    void waitForAnswer(double) override {}

  private:
    HttpLimits limits_;
    std::map<uint64_t, Transfer> running_;
    EarlyFailures failed_;
    uint64_t nextId_ = 1;

    // The id is used up even when the request is refused, so ids in running_ and failed_ never
    // collide.
    HttpId start(const HttpRequest& request, std::optional<DownloadTarget> target, Callback done) {
        const uint64_t id = nextId_++;
        // An absent callback becomes one that does nothing, so poll() can call what it collected
        // without a test.
        if (!done) done = [](const HttpResponse&) {};
        if (request.method != "GET" && request.method != "POST")
            return failed_.add(id, std::move(done), "unsupported method " + request.method);
        // A list of name and value pairs, a form fetch accepts as it is; unlike an object it can
        // hold the same name twice.
        Json headers = Json::array();
        bool typed = false;
        for (const auto& [name, value] : request.headers) {
            headers.push_back({name, value});
            // "content-type" has 12 characters, and header names ignore case, so "Content-Type"
            // counts too. A type given by the caller keeps the default below from being added.
            if (name.size() == 12 && strcasecmp(name.c_str(), "content-type") == 0) typed = true;
        }
        // As curl sends a form body.
        if (request.method == "POST" && !typed)
            headers.push_back({"Content-Type", "application/x-www-form-urlencoded"});
        // The pointers need to hold only during this call: the script copies the strings and the
        // body before it returns, and the temporary from dump() lives that long.
        js_fetch_start(
            static_cast<int>(id), request.method.c_str(), request.url.c_str(),
            headers.dump().c_str(), request.body.data(), static_cast<int>(request.body.size()),
            static_cast<int>(limits_.maxBodyBytes), static_cast<int>(limits_.connectTimeoutMs),
            static_cast<int>(limits_.totalTimeoutMs),
            static_cast<int>(limits_.lowSpeedSeconds * 1000));
        // Adding the transfer after the start loses nothing: the page's timers and promises cannot
        // run until this code returns to it.
        running_.emplace(id, Transfer{std::move(target), std::move(done)});
        return HttpId{id};
    }

    // The target's name is reported as the path even for a failed download. A negative status
    // means the bytes are the reason and not a body; an HTTP error such as 404 is still an answer
    // and goes on to completeAnswer().
    static HttpResponse finish(Transfer& t, int status, std::string bytes) {
        HttpResponse response;
        if (t.target) response.path = t.target->name;
        if (status < 0) {
            response.isError = true;
            response.error = std::move(bytes);
            return response;
        }
        return completeAnswer(status, std::move(bytes), t.target ? &*t.target : nullptr);
    }
};

}  // namespace

std::unique_ptr<Http> createHttp(const HttpLimits& limits) {
    return std::make_unique<FetchHttp>(limits);
}

}  // namespace eng
