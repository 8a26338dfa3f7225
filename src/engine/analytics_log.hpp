// What the game told each outside service (analytics, rewards, push, attribution), one JSON line
// an event in "analytics.log" in documents: the time, the service, the event, its fields and
// whether the service had been started (an event the game sends to a service not started is
// dropped by it, and shows here as dropped). The file is moved to "analytics.log.1" before it
// passes kMaxBytes. Given an address, the started services' events also go there in batches of
// JSON lines, each batch posted once and never retried.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/json.hpp"

namespace eng {

class Clock;
class Http;
class Storage;

struct AnalyticsEntry {
    int64_t time = 0;  // Unix seconds
    double runMs = 0;  // the engine's clock, which orders the events of one second
    std::string service, event;
    Json fields;
    bool started = false;

    Json toJson() const;
};

class AnalyticsLog {
  public:
    static constexpr const char* kFile = "analytics.log";
    static constexpr const char* kOlderFile = "analytics.log.1";
    static constexpr uint64_t kMaxBytes = 1 << 20;
    // A batch goes when it holds this many events or its first is this old.
    static constexpr size_t kBatchEvents = 50;
    static constexpr double kBatchMs = 1000;
    // The entries kept in memory, newest last.
    static constexpr size_t kKept = 2000;

    AnalyticsLog(Storage& storage, const Clock& clock, Http& http);
    AnalyticsLog(const AnalyticsLog&) = delete;
    AnalyticsLog& operator=(const AnalyticsLog&) = delete;

    // Where batches are posted; empty: nowhere.
    void setUploadAddress(std::string url) { uploadUrl_ = std::move(url); }

    void write(const std::string& service, const std::string& event, Json fields, bool started);
    const std::deque<AnalyticsEntry>& entries() const { return entries_; }
    // The names of one service's events kept in memory, in order.
    std::vector<std::string> events(const std::string& service) const;

    // Posts a batch that is due; the engine calls it every frame.
    void update();
    // Posts whatever waits, as the game ends.
    void flush();
    // Batches posted and not yet answered.
    size_t inFlight() const { return inFlight_; }

  private:
    Storage& storage_;
    const Clock& clock_;
    Http& http_;
    std::string uploadUrl_;
    std::deque<AnalyticsEntry> entries_;
    std::vector<std::string> batch_;
    double batchStartMs_ = 0;
    uint64_t fileBytes_ = 0;
    size_t inFlight_ = 0;
    bool toldWriteFailure_ = false;

    void append(const std::string& line);
    void post();
};

// A key or token as the log shows it: whether it is set and how long it is, never its value.
std::string redacted(const std::string& secret);

}  // namespace eng
