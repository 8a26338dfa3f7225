// Data files that ship in the resources and may be replaced by a newer copy from the web site. A
// download lands in documents storage under the file's own name; when the site is slow, the copy
// of an earlier download answers instead.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/http.hpp"
#include "engine/timer.hpp"

namespace eng {
class Engine;
}

namespace game {

class ServerRequests;
class Toast;

class SmartFileLoader {
  public:
    // Where an answer's content came from.
    enum class Source {
        kNone,         // refused: that file is already loading
        kLocalOrDisk,  // the documents copy, no new download
        kServer,       // a download just ended; the documents copy
    };
    static constexpr double kTimeLimitMs = 8000;

    using Callback = std::function<void(std::optional<std::string> content, Source source)>;

    // The engine for its timers, the network, the storage and the clock.
    SmartFileLoader(eng::Engine& engine, Toast& toast, const ServerRequests& server);
    // Cancels the downloads and time limits still running.
    ~SmartFileLoader();

    std::optional<std::string> loadFileLocal(const std::string& name) const;
    std::optional<std::string> loadFileFromDiskOrLocal(const std::string& name,
                                                       bool fallBackToResources) const;
    // Answers the callback exactly once.
    void loadFromServer(const std::string& name, int64_t ttlSeconds,
                        std::optional<std::string> toastMessage, Callback callBackFn);

  private:
    struct Record {
        std::string filename;
        int64_t ttl = 0;
        std::optional<std::string> toastMessage;
        Callback callBackFn;
        bool timedOut = false;
        bool networkResponded = false;
        std::optional<int64_t> lastSuccessfulNetworkLoad;
        bool loadInProgress = false;
        eng::TimerHandle timeLimit;
    };

    eng::Engine& engine_;
    Toast& toast_;
    const ServerRequests& server_;
    std::map<std::string, Record> records_;
    std::vector<eng::HttpId> downloads_;  // every download started, finished or not

    void onDownloadEnd(const std::string& name, bool ok);
    void onTimeLimit(const std::string& name);
    // Hands the content to the waiting caller; a request is answered once.
    void answer(Record& record, std::optional<std::string> content, Source source);
};

}  // namespace game
