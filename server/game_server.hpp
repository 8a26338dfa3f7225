#pragma once

#include "commands.hpp"
#include "fb_sandbox.hpp"
#include "game_state.hpp"
#include "options.hpp"
#include "request_log.hpp"
#include "site.hpp"
#include "social.hpp"

#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <string>

namespace srv {

// The HTTP side: the command endpoints, the social sandbox under /fb, the web site, the request log
// and the test knobs of the command line (delays, failures, forced statuses).
class GameServer {
  public:
    GameServer(Options options, Social social);

    // Opens the request log; false when it cannot be written.
    bool openLog();
    // Binds 127.0.0.1 on the port of the options (0: a free one). Returns the port, or -1.
    int bind();
    // Serves until stop(); false when serving ended by an error.
    bool serve();
    // Ends serve() and cuts every delay short. Callable from any thread.
    void stop();

  private:
    void route();
    void logRequest(const httplib::Request& req);
    void answerCommand(const httplib::Request& req, httplib::Response& res, bool sentWithGet);
    void answerSandbox(const httplib::Request& req, httplib::Response& res);
    void answerSite(const httplib::Request& req, httplib::Response& res);
    // Applies --delay, then --fail and --status for `name`; true when the answer is settled.
    bool applyKnobs(const std::string& name, bool isCommand, httplib::Response& res);
    std::string siteBase(const httplib::Request& req) const;

    Options options_;
    Social social_;
    GameState state_;
    Commands commands_;
    Site site_;
    FbSandbox sandbox_;
    RequestLog log_;
    httplib::Server http_;
    int port_ = -1;

    std::mutex stopMutex_;
    std::condition_variable stopSignal_;
    bool stopping_ = false;
};

}  // namespace srv
