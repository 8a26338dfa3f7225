#pragma once

#include <sys/types.h>
#include <string>
#include <vector>

#include "support/temp_dir.hpp"

namespace srvtest {

using testing_support::TempDir;

std::string readFile(const std::string& path);
std::vector<std::string> readLines(const std::string& path);
// The server may log a refused request after its answer has gone out: waits (up to ten seconds)
// until the log holds at least count lines, then reads it.
std::vector<std::string> waitForLines(const std::string& path, size_t count);

// One run of glimmerlo-server with its output captured. The destructor ends it with SIGKILL when
// it is still running.
class ServerProcess {
  public:
    explicit ServerProcess(const std::vector<std::string>& args);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // The number on the first line of the output, or -1 when the server ended without one.
    int port() const { return port_; }
    // Sends the signal and waits for the end; returns the exit code (128 + signal when killed).
    int stop(int signal);
    // Waits for the server to end by itself (at most 10 s) and returns its exit code.
    int waitForExit();
    // What the server wrote to its error output; complete once it has ended.
    std::string errorText();

  private:
    void readFirstLine();
    void drainErrors(int timeoutMs);

    pid_t pid_ = -1;
    int outFd_ = -1;
    int errFd_ = -1;
    int port_ = -1;
    int exitCode_ = -1;
    std::string errors_;
};

// The arguments of a server run on a free port with the given files.
std::vector<std::string> serverArgs(const std::string& settings, const std::string& log);

// Sends `request` as it stands over one connection and returns everything answered; without
// waiting, hangs up at once and returns "".
std::string rawExchange(int port, const std::string& request, bool waitForAnswer = true);

}  // namespace srvtest

#include <httplib.h>

#include <memory>

namespace srvtest {

// Parameters that every command of the game carries, as a phone would send them.
extern const char* const kCommonParams;

// A server started on the sample settings and friends, with a client for it.
struct RunningServer {
    explicit RunningServer(const std::vector<std::string>& extraArgs = {});

    httplib::Result command(const std::string& formBody);
    httplib::Result settings(const std::string& query);

    TempDir dir;
    std::string settingsPath;
    std::string logPath;
    std::unique_ptr<ServerProcess> process;
    std::unique_ptr<httplib::Client> client;
};

}  // namespace srvtest
