#include "state/smart_file_loader.hpp"

#include "app.hpp"
#include "engine/storage.hpp"
#include "startup/globals.hpp"
#include "state/server_requests.hpp"
#include "toolkit/colors.hpp"
#include "toolkit/toast.hpp"

namespace game {

SmartFileLoader::SmartFileLoader(App& app) : app_(app) {}

SmartFileLoader::~SmartFileLoader() {
    for (auto& [name, record] : records_) app_.engine().timers().cancel(record.timeLimit);
    for (eng::HttpId id : downloads_) app_.engine().http().cancel(id);
}

std::optional<std::string> SmartFileLoader::loadFileLocal(const std::string& name) const {
    return app_.engine().storage().read(eng::Area::Resources, name);
}

std::optional<std::string> SmartFileLoader::loadFileFromDiskOrLocal(
    const std::string& name, bool fallBackToResources) const {
    std::optional<std::string> content = app_.engine().storage().read(eng::Area::Documents, name);
    if (!content && fallBackToResources) return loadFileLocal(name);
    return content;
}

void SmartFileLoader::loadFromServer(const std::string& name, int64_t ttlSeconds,
                                     std::optional<std::string> toastMessage, Callback callBackFn) {
    auto [it, created] = records_.try_emplace(name);
    Record& record = it->second;
    if (created) {
        record.filename = name;
        record.ttl = ttlSeconds;
        record.toastMessage = std::move(toastMessage);
    }
    // A refused request is answered at once and leaves the running one its caller.
    if (record.loadInProgress) {
        ToastOptions style;
        style.textColor = colors::red;
        style.time = 1000;
        app_.toast->show("ERROR: " + name + " loading already in progress.", style);
        if (callBackFn) callBackFn(std::nullopt, SOURCE_NONE);
        return;
    }
    record.callBackFn = std::move(callBackFn);
    const int64_t now = app_.engine().clock().wallSeconds();
    if (record.lastSuccessfulNetworkLoad && now - *record.lastSuccessfulNetworkLoad < record.ttl) {
        answer(record, loadFileFromDiskOrLocal(name, false), SOURCE_LOCAL_OR_DISK);
        return;
    }

    if (!eng::Storage::validName(name)) {
        answer(record, std::nullopt, SOURCE_NONE);
        return;
    }
    record.networkResponded = false;
    record.timedOut = false;
    record.loadInProgress = true;
    record.timeLimit = app_.engine().timers().performWithDelay(
        kTimeLimitMs, [this, name](int) { onTimeLimit(name); });

    eng::HttpRequest request;
    request.url = siteURL(app_, APP_ID + "/" + name);
    request.headers = {{"Accept-Language", "en-US"}};
    // The engine replaces the documents copy only with a complete 2xx answer, and does so even
    // when the loader has stopped waiting.
    downloads_.push_back(app_.engine().http().download(
        request, {&app_.engine().storage(), eng::Area::Documents, name},
        [this, name](const eng::HttpResponse& response) {
            onDownloadEnd(name, !response.isError && response.status == 200);
        }));
    if (record.toastMessage) app_.toast->show(*record.toastMessage, {});
}

void SmartFileLoader::onDownloadEnd(const std::string& name, bool ok) {
    Record& record = records_.at(name);
    if (record.timedOut) return;
    record.networkResponded = true;
    record.loadInProgress = false;
    app_.engine().timers().cancel(record.timeLimit);
    answer(record, loadFileFromDiskOrLocal(name, false), SOURCE_SERVER);
    if (record.toastMessage) app_.toast->hide();
    if (ok) record.lastSuccessfulNetworkLoad = app_.engine().clock().wallSeconds();
}

void SmartFileLoader::onTimeLimit(const std::string& name) {
    Record& record = records_.at(name);
    if (record.networkResponded) return;
    record.timedOut = true;
    record.loadInProgress = false;
    answer(record, loadFileFromDiskOrLocal(name, false), SOURCE_LOCAL_OR_DISK);
    if (record.toastMessage) app_.toast->hide();
}

void SmartFileLoader::answer(Record& record, std::optional<std::string> content, int source) {
    Callback callBackFn = std::move(record.callBackFn);
    record.callBackFn = nullptr;
    if (callBackFn) callBackFn(std::move(content), source);
}

}  // namespace game
