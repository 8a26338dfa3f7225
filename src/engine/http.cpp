/*
 * Shared steps for an Http implementation. completeAnswer() turns a finished transfer into a
 * response and passes a download's body to saveDownload(), while a request refused at the start
 * waits in EarlyFailures until takeInto() moves it to the poll's list. percentEncode() stands
 * apart and only builds URL text.
 */
#include "engine/http.hpp"

#include "engine/console.hpp"

namespace eng {

namespace {

// Something planted under a name the download writes goes aside first, and is said so: a rename
// over it would drop it without a word, and a write would be refused.
void moveAsidePlanted(Storage& storage, Area area, const std::string& name) {
    if (storage.readFile(area, name).status != ReadResult::Status::kUnsafe) return;
    const std::string aside = storage.moveAside(area, name, ".untrusted");
    consoleLine("http: " + name + " is not a file of ours; " +
                (aside.empty() ? storage.lastError() : "kept as " + aside));
}

}  // namespace

HttpResponse completeAnswer(int status, std::string body, const DownloadTarget* target) {
    HttpResponse response;
    response.status = status;
    if (!target) {
        response.body = std::move(body);
        return response;
    }
    response.path = target->name;
    // A status outside 2xx drops the download's body and leaves the old file, but is not an error:
    // the caller has to look at status.
    if (status >= 200 && status < 300 && !saveDownload(*target, body, &response.error))
        response.isError = true;
    return response;
}

HttpId EarlyFailures::add(uint64_t id, Http::Callback done, const std::string& why) {
    HttpResponse response;
    response.isError = true;
    response.error = why;
    waiting_.push_back({id, {std::move(done), std::move(response)}});
    return HttpId{id};
}

bool EarlyFailures::cancel(HttpId id) {
    for (auto f = waiting_.begin(); f != waiting_.end(); ++f) {
        if (f->first == id.id) {
            waiting_.erase(f);
            return true;
        }
    }
    return false;
}

void EarlyFailures::takeInto(Ready& ready) {
    for (auto& [id, answer] : waiting_) ready.push_back(std::move(answer));
    // From here on cancel() no longer finds these ids and returns false.
    waiting_.clear();
}

bool saveDownload(const DownloadTarget& target, const std::string& body, std::string* error) {
    Storage& storage = *target.storage;
    const std::string part = target.name + ".download";
    for (const std::string& name : {part, target.name})
        moveAsidePlanted(storage, target.area, name);
    // The rename runs only once the whole body is written, so a failed write never touches the old
    // file.
    if (storage.writeSynced(target.area, part, body) &&
        storage.rename(target.area, part, target.name))
        return true;
    *error = "cannot write " + target.name + ": " + storage.lastError();
    // This comes after lastError() is read, so the reason given is that of the failed step and not
    // of the cleanup.
    storage.remove(target.area, part);
    return false;
}

std::string percentEncode(const std::string& text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // Works on bytes, so "é" in UTF-8 becomes "%C3%A9". They must be unsigned: a negative char
    // would index hex out of range. A "%" is encoded too, so encoding twice changes the text
    // again.
    for (unsigned char c : text) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace eng
