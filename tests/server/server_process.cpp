/*
 * Starts the server binary as a child process, captures its output through two pipes and talks to
 * it over loopback. RunningServer prepares the files and arguments, builds a ServerProcess and
 * then points an HTTP client at the port that the child printed on its first line. An exitCode_
 * below 0 means the child has not been reaped yet, and stop, errorText and the destructor decide
 * by it. Error output collects in errors_, partly while the child runs and the rest after
 * waitForExit has reaped it.
 */
#include "server_process.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace srvtest {
namespace {

constexpr int kPatienceMs = 10000;

// Reads what `fd` has until EOF or the deadline; false at the deadline.
bool readUntilEof(int fd, std::string& out, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    char buffer[4096];
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        // A negative timeout would make poll block without limit, so a passed deadline counts as
        // 0, which still picks up data already waiting.
        const int ready = poll(&p, 1, static_cast<int>(std::max<long long>(0, left.count())));
        if (ready == 0 && left.count() <= 0) return false;
        if (ready <= 0) continue;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) return true;
        out.append(buffer, static_cast<size_t>(n));
    }
}

int exitCodeOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // SIGKILL is 9, so a child killed by it gives 137, as a shell would report.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace

// A file that cannot be opened gives an empty string and no error, which lets waitForLines poll
// for a log that does not exist yet.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> readLines(const std::string& path) {
    std::vector<std::string> lines;
    std::istringstream in(readFile(path));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// When time runs out the result holds fewer than count lines, so the caller must check its size.
std::vector<std::string> waitForLines(const std::string& path, size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    auto lines = readLines(path);
    while (lines.size() < count && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
        lines = readLines(path);
    }
    return lines;
}

ServerProcess::ServerProcess(const std::vector<std::string>& args) {
    int out[2];
    int err[2];
    if (pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    std::vector<std::string> all = {GLIMMERLO_SERVER_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into the strings of all, so all must not change until posix_spawn has returned.
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its copies of the write ends, or the pipes would not report end of file
    // after the child has ended.
    close(out[1]);
    close(err[1]);
    outFd_ = out[0];
    errFd_ = err[0];
    if (spawned != 0) throw std::runtime_error("cannot start " + all[0]);
    readFirstLine();
}

ServerProcess::~ServerProcess() {
    // A reaped pid may already belong to another process, so the signal goes out only while
    // exitCode_ is below 0. The waitpid then leaves no zombie behind.
    if (exitCode_ < 0 && pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    close(outFd_);
    close(errFd_);
}

void ServerProcess::readFirstLine() {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
    char c = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{outFd_, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        // Reading one byte at a time takes nothing beyond the first line. Closed output ends the
        // loop just as a newline does.
        if (read(outFd_, &c, 1) != 1 || c == '\n') break;
        line += c;
    }
    // Only a line made wholly of digits sets the port: "40213" does, while an empty line or "port
    // 40213" leaves port_ at -1.
    if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) {
        port_ = std::atoi(line.c_str());
    }
}

void ServerProcess::drainErrors(int timeoutMs) {
    readUntilEof(errFd_, errors_, timeoutMs);
}

int ServerProcess::stop(int signal) {
    if (exitCode_ < 0) kill(pid_, signal);
    return waitForExit();
}

int ServerProcess::waitForExit() {
    if (exitCode_ >= 0) return exitCode_;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child still runs, so the deadline is checked about
    // every 10 ms.
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    exitCode_ = exitCodeOf(status);
    drainErrors(kPatienceMs);
    return exitCode_;
}

std::string ServerProcess::errorText() {
    // A zero timeout takes only what already waits in the pipe, so this does not block on a
    // running server.
    if (exitCode_ < 0) drainErrors(0);
    return errors_;
}

std::vector<std::string> serverArgs(const std::string& settings, const std::string& log) {
    return {"--port", "0", "--settings", settings, "--log", log};
}

// The answer is read to end of file, so the request should make the server close the connection;
// otherwise the call lasts ten seconds and returns what came by then. A failed connect or a short
// send gives "".
std::string rawExchange(int port, const std::string& request, bool waitForAnswer) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
            static_cast<ssize_t>(request.size()) &&
        waitForAnswer) {
        readUntilEof(fd, answer, kPatienceMs);
    }
    close(fd);
    return answer;
}

}  // namespace srvtest

namespace srvtest {

const char* const kCommonParams =
    "av=126&platform=android&model=Pixel+7&platformVersion=14&ctry=DE&lang=de&ftu=1700000000"
    "&avwi=126&tslu=600&nsc=2&ltsd=0&nds=1&kindle=false&nook=false&ifa=&ifate=&ifv=&fps=60"
    "&did=3f2a9c&realAppLovinPlugin=true&realChartboostPlugin=true";

RunningServer::RunningServer(const std::vector<std::string>& extraArgs) {
    const std::string serverDir = GLIMMERLO_SERVER_DIR;
    // The server gets a copy, so a test can replace its settings without touching the sample.
    settingsPath = dir.write("settings.json", readFile(serverDir + "/settings.sample.json"));
    logPath = dir.sub("requests.log");
    std::vector<std::string> args = serverArgs(settingsPath, logPath);
    args.insert(args.end(), {"--social", serverDir + "/social.sample.json"});
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    process = std::make_unique<ServerProcess>(args);
    if (process->port() <= 0)
        throw std::runtime_error("server did not start: " + process->errorText());
    client = std::make_unique<httplib::Client>("127.0.0.1", process->port());
}

httplib::Result RunningServer::command(const std::string& formBody) {
    return client->Post("/es/s/CP", formBody, "application/x-www-form-urlencoded");
}

httplib::Result RunningServer::settings(const std::string& query) {
    return client->Get("/es/s/Ctrl?" + query);
}

}  // namespace srvtest
