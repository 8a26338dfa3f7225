/*
 * Records each event three ways: a JSON line in a file, an entry in memory and, for started
 * services with an upload address set, a line in a batch. write() feeds all three, while update()
 * and flush() decide when post() sends the batch. The file's size is tracked in fileBytes_ rather
 * than asked for at each write.
 */
#include "engine/analytics_log.hpp"

#include "engine/clock.hpp"
#include "engine/console.hpp"
#include "engine/http.hpp"
#include "engine/storage.hpp"

namespace eng {

Json AnalyticsEntry::toJson() const {
    return {{"time", time},   {"runMs", runMs},   {"service", service},
            {"event", event}, {"fields", fields}, {"started", started}};
}

std::string redacted(const std::string& secret) {
    if (secret.empty()) return "";
    // A secret of 32 bytes shows as "<32 characters>"; an unset one stays empty, so the two can be
    // told apart.
    return "<" + std::to_string(secret.size()) + " characters>";
}

AnalyticsLog::AnalyticsLog(Storage& storage, const Clock& clock, Http& http)
    : storage_(storage), clock_(clock), http_(http) {
    // The file continues from the last run, so its present size counts towards the limit; a
    // missing file counts as 0.
    fileBytes_ = storage_.size(Area::kDocuments, kFile).value_or(0);
}

void AnalyticsLog::write(const std::string& service, const std::string& event, Json fields,
                         bool started) {
    AnalyticsEntry entry{clock_.wallSeconds(),
                         clock_.nowMs(),
                         service,
                         event,
                         fields.is_null() ? Json::object() : std::move(fields),
                         started};
    // The line is made before the entry is moved into the list, and the file and the batch get the
    // same text.
    const std::string line = dumpJson(entry.toJson()) + '\n';
    append(line);
    if (started && !uploadUrl_.empty()) {
        // The batch's age counts from its first event; later ones don't put off the posting.
        if (batch_.empty()) batchStartMs_ = clock_.nowMs();
        batch_.push_back(line);
    }
    entries_.push_back(std::move(entry));
    if (entries_.size() > kKept) entries_.pop_front();
}

std::vector<std::string> AnalyticsLog::events(const std::string& service) const {
    std::vector<std::string> names;
    for (const AnalyticsEntry& entry : entries_)
        if (entry.service == service) names.push_back(entry.event);
    return names;
}

void AnalyticsLog::append(const std::string& line) {
    // At 1,048,500 bytes a line of 100 would pass 1,048,576, so the file is moved first. An empty
    // file is never moved, even for a line over the limit. If the move fails, the line still goes
    // to the old file and the next one tries again.
    if (fileBytes_ > 0 && fileBytes_ + line.size() > kMaxBytes) {
        if (storage_.rename(Area::kDocuments, kFile, kOlderFile))
            fileBytes_ = 0;
        else
            consoleLine("analytics: cannot move the full log aside: " + storage_.lastError());
    }
    if (storage_.append(Area::kDocuments, kFile, line)) {
        fileBytes_ += line.size();
        toldWriteFailure_ = false;
    } else if (!toldWriteFailure_) {
        // Once until it works again: a full disk would otherwise say so for every event.
        toldWriteFailure_ = true;
        consoleLine("analytics: " + storage_.lastError());
    }
}

void AnalyticsLog::update() {
    if (batch_.empty()) return;
    if (batch_.size() >= kBatchEvents || clock_.nowMs() - batchStartMs_ >= kBatchMs) post();
}

void AnalyticsLog::flush() {
    if (!batch_.empty()) post();
}

void AnalyticsLog::post() {
    HttpRequest request;
    request.method = "POST";
    request.url = uploadUrl_;
    request.headers = {{"Content-Type", "application/x-ndjson"}};
    for (const std::string& line : batch_) request.body += line;
    // Counted before the batch is cleared, for the message if the post fails.
    const size_t events = batch_.size();
    batch_.clear();
    // Raised before the request goes out, so the unsigned count cannot drop below 0 however soon
    // the answer comes.
    ++inFlight_;
    http_.request(request, [this, events](const HttpResponse& response) {
        --inFlight_;
        if (response.isError || response.status < 200 || response.status >= 300)
            consoleLine(
                "analytics: " + std::to_string(events) + " events not taken by " + uploadUrl_ +
                ": " +
                (response.isError ? response.error : "status " + std::to_string(response.status)));
    });
}

}  // namespace eng
