/*
 * Plays the network from a script. request() and download() both go through start(), which logs
 * the request in sent_ and lets match() look for a queued answer before it joins pending_;
 * answer() does the matching from the other side when the request came first. A waiting request
 * and a queued answer that fit it therefore never sit side by side. poll() turns the entries that
 * are due by the clock into responses and runs their callbacks.
 */
#include "engine/fake_http.hpp"

#include <algorithm>

#include "engine/clock.hpp"

namespace eng {

FakeHttp::FakeHttp(const Clock& clock) : clock_(clock) {}

void FakeHttp::answer(const std::string& urlPart, Answer answer) {
    queued_.push_back({urlPart, std::move(answer)});
    // A request already waiting for this part takes the answer now, timed from now.
    for (auto& pending : pending_) {
        // An answered request keeps its first result, an offline failure included. Only the oldest
        // fitting request gets the new answer, since match() takes it off the queue.
        if (pending.answered) continue;
        auto sent = std::find_if(sent_.begin(), sent_.end(),
                                 [&](const Sent& s) { return s.id.id == pending.id; });
        if (sent != sent_.end()) match(pending, sent->request);
    }
}

std::vector<FakeHttp::Sent> FakeHttp::sentTo(const std::string& urlPart) const {
    std::vector<Sent> out;
    for (const auto& s : sent_)
        if (s.request.url.find(urlPart) != std::string::npos) out.push_back(s);
    return out;
}

HttpId FakeHttp::request(const HttpRequest& request, Callback done) {
    return start(request, std::nullopt, std::move(done));
}

HttpId FakeHttp::download(const HttpRequest& request, DownloadTarget target, Callback done) {
    return start(request, std::move(target), std::move(done));
}

HttpId FakeHttp::start(const HttpRequest& request, std::optional<DownloadTarget> target,
                       Callback done) {
    HttpId id{nextId_++};
    sent_.push_back({id, request, target ? target->name : "", clock_.nowMs(), false});
    Pending pending{id.id, std::move(target), std::move(done), false, 0, {}};
    // The failure is due at once but still waits for poll(), and the queued answers stay for later
    // requests.
    if (offline_) {
        pending.answered = true;
        pending.dueMs = clock_.nowMs();
        pending.answer.refused = true;
    } else {
        match(pending, request);
    }
    pending_.push_back(std::move(pending));
    return id;
}

void FakeHttp::match(Pending& pending, const HttpRequest& request) {
    auto it = std::find_if(queued_.begin(), queued_.end(), [&](const Queued& q) {
        return request.url.find(q.urlPart) != std::string::npos ||
               request.body.find(q.urlPart) != std::string::npos;
    });
    if (it == queued_.end()) return;
    pending.answered = true;
    pending.answer = std::move(it->answer);
    // The delay counts from the match: a request sent at 1000 ms whose answer is queued at 3000
    // with a delay of 500 comes due at 3500.
    pending.dueMs = clock_.nowMs() + pending.answer.delayMs;
    queued_.erase(it);
}

bool FakeHttp::cancel(HttpId id) {
    auto it = std::find_if(pending_.begin(), pending_.end(),
                           [&](const Pending& p) { return p.id == id.id; });
    if (it == pending_.end()) return false;
    pending_.erase(it);
    for (auto& s : sent_)
        if (s.id == id) s.cancelled = true;
    return true;
}

HttpResponse FakeHttp::respond(const Pending& pending) {
    HttpResponse response;
    if (pending.target) response.path = pending.target->name;
    if (pending.answer.refused) {
        response.isError = true;
        response.error = "connection refused";
        return response;
    }
    // A 404 is still an answer, so isError stays false; a download then leaves its file alone.
    response.status = pending.answer.status;
    if (!pending.target) {
        response.body = pending.answer.body;
    } else if (response.status >= 200 && response.status < 300 &&
               !saveDownload(*pending.target, pending.answer.body, &response.error)) {
        response.isError = true;
    }
    return response;
}

void FakeHttp::poll() {
    // The margin lets an answer through when summed frame times end a hair short of its due time.
    const double now = clock_.nowMs() + 1e-6;
    std::vector<std::pair<Callback, HttpResponse>> ready;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->answered && it->dueMs <= now) {
            ready.emplace_back(std::move(it->done), respond(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // Callbacks wait until the walk is over, because one that sends or cancels a request changes
    // pending_ and would invalidate the iterator.
    for (auto& [done, response] : ready)
        if (done) done(response);
}

}  // namespace eng
