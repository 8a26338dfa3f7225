/*
 * Keeps one record per file name and lets either the download's end or the time limit answer the
 * waiting caller, whichever comes first. loadFromServer refuses a second request while one runs,
 * answers from documents storage while the last good load is younger than the ttl, and otherwise
 * starts a time limit and a download together. Both outcomes read the documents copy back through
 * loadFileFromDiskOrLocal, and answer hands it over and empties the callback.
 */
#include "state/smart_file_loader.hpp"

#include "engine/engine.hpp"
#include "engine/storage.hpp"
#include "setup/globals.hpp"
#include "state/server_requests.hpp"
#include "toolkit/colors.hpp"
#include "toolkit/toast.hpp"

namespace game {

SmartFileLoader::SmartFileLoader(eng::Engine& engine, Toast& toast, const ServerRequests& server)
    : engine_(engine), toast_(toast), server_(server) {}

SmartFileLoader::~SmartFileLoader() {
    // The timer and download callbacks capture this, so none may fire once the loader is gone.
    for (auto& [name, record] : records_) engine_.timers().cancel(record.timeLimit);
    for (eng::HttpId id : downloads_) engine_.http().cancel(id);
}

std::optional<std::string> SmartFileLoader::loadFileLocal(const std::string& name) const {
    return engine_.storage().read(eng::Area::kResources, name);
}

std::optional<std::string> SmartFileLoader::loadFileFromDiskOrLocal(
    const std::string& name, bool fallBackToResources) const {
    std::optional<std::string> content = engine_.storage().read(eng::Area::kDocuments, name);
    if (!content && fallBackToResources) return loadFileLocal(name);
    return content;
}

void SmartFileLoader::loadFromServer(const std::string& name, int64_t ttlSeconds,
                                     std::optional<std::string> toastMessage, Callback callBackFn) {
    auto [it, created] = records_.try_emplace(name);
    Record& record = it->second;
    // The first request for a name fixes its ttl and toast; later requests reuse the record and
    // their own values are not read.
    if (created) {
        record.filename = name;
        record.ttl = ttlSeconds;
        record.toastMessage = std::move(toastMessage);
    }
    // A refused request is answered at once and leaves the running one its caller.
    if (record.loadInProgress) {
        ToastOptions style;
        style.textColor = colors::kRed;
        style.time = 1000;
        toast_.show("ERROR: " + name + " loading already in progress.", style);
        if (callBackFn) callBackFn(std::nullopt, Source::kNone);
        return;
    }
    record.callBackFn = std::move(callBackFn);
    const int64_t now = engine_.clock().wallSeconds();
    // With a ttl of 3600 and a good load at second 1000, a request at 4599 is answered from disk
    // and one at 4600 downloads again.
    if (record.lastSuccessfulNetworkLoad && now - *record.lastSuccessfulNetworkLoad < record.ttl) {
        answer(record, loadFileFromDiskOrLocal(name, false), Source::kLocalOrDisk);
        return;
    }

    // The name is also the download's target in documents storage, so an invalid one is answered
    // empty before a timer or request starts.
    if (!eng::Storage::validName(name)) {
        answer(record, std::nullopt, Source::kNone);
        return;
    }
    record.networkResponded = false;
    record.timedOut = false;
    record.loadInProgress = true;
    record.timeLimit =
        engine_.timers().performWithDelay(kTimeLimitMs, [this, name](int) { onTimeLimit(name); });

    eng::HttpRequest request;
    request.url = server_.siteURL(kAppId + "/" + name);
    request.headers = {{"Accept-Language", "en-US"}};
    // The engine replaces the documents copy only with a complete 2xx answer, and does so even
    // when the loader has stopped waiting.
    downloads_.push_back(engine_.http().download(
        request, {&engine_.storage(), eng::Area::kDocuments, name},
        [this, name](const eng::HttpResponse& response) {
            onDownloadEnd(name, !response.isError && response.status == 200);
        }));
    if (record.toastMessage) toast_.show(*record.toastMessage, {});
}

void SmartFileLoader::onDownloadEnd(const std::string& name, bool ok) {
    Record& record = records_.at(name);
    if (record.timedOut) return;
    record.networkResponded = true;
    // Cleared before answering, so that a callback asking for the same file again is not refused.
    record.loadInProgress = false;
    engine_.timers().cancel(record.timeLimit);
    // A failed download answers too: the caller then gets the copy of an earlier download, or
    // nothing, still marked kServer.
    answer(record, loadFileFromDiskOrLocal(name, false), Source::kServer);
    if (record.toastMessage) toast_.hide();
    // Only a status of 200 starts the ttl; after a failure the next request goes to the network
    // again.
    if (ok) record.lastSuccessfulNetworkLoad = engine_.clock().wallSeconds();
}

void SmartFileLoader::onTimeLimit(const std::string& name) {
    Record& record = records_.at(name);
    if (record.networkResponded) return;
    // Tells onDownloadEnd that the caller has had its answer, so the late download ends without a
    // second one.
    record.timedOut = true;
    record.loadInProgress = false;
    answer(record, loadFileFromDiskOrLocal(name, false), Source::kLocalOrDisk);
    if (record.toastMessage) toast_.hide();
}

void SmartFileLoader::answer(Record& record, std::optional<std::string> content, Source source) {
    // Taken out of the record before the call, because the callback may itself call loadFromServer
    // and store a new one there.
    Callback callBackFn = std::move(record.callBackFn);
    record.callBackFn = nullptr;
    if (callBackFn) callBackFn(std::move(content), source);
}

}  // namespace game
