// glimmerlo-server: a stand-in for the maker's game server and web site, for tests and local play.

#include "game_server.hpp"
#include "json_file.hpp"
#include "options.hpp"
#include "social.hpp"

#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>
#include <iostream>
#include <thread>

namespace {

// Exit status 1 means listening or serving failed; 2 means the input or the log path was refused
// before that.
constexpr int kExitFailure = 1;
constexpr int kExitBadInput = 2;

// Returns the exit status so that a caller can report and leave in one statement.
int refuse(const std::string& why) {
    std::cerr << "glimmerlo-server: " << why << std::endl;
    return kExitBadInput;
}

// stat() follows symbolic links, so a link to a folder passes too.
bool isDirectory(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Checks every file named on the command line before anything listens.
int checkInputs(srv::Options& options, srv::Social& social) {
    srv::JsonFile settings;
    std::string error;
    if (!srv::loadJsonObject(options.settingsPath, settings, error)) {
        return refuse("bad settings file " + error);
    }
    if (!options.socialPath.empty() && !social.load(options.socialPath, error)) {
        return refuse("bad social file " + error);
    }
    // Filled in before main() hands the options to the server, which takes its own copy.
    if (options.filesDir.empty()) options.filesDir = GLIMMERLO_SERVER_SITE_DIR;
    if (!isDirectory(options.filesDir)) {
        return refuse("--files " + options.filesDir + " is not a folder");
    }
    return 0;
}

sigset_t stopSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

}  // namespace

int main(int argc, char** argv) {
    srv::Options options;
    std::string error;
    if (!srv::parseOptions({argv + 1, argv + argc}, options, error)) {
        std::cerr << "glimmerlo-server: " << error << "\n" << srv::usageText();
        return kExitBadInput;
    }
    srv::Social social;
    if (const int bad = checkInputs(options, social)) return bad;

    // Every thread inherits the mask, so the signals wait for sigwait below.
    const sigset_t signals = stopSignals();
    // Must come before the first thread starts: a thread created earlier would keep SIGTERM and
    // SIGINT unblocked and could be killed by them.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // Without this, writing to a connection the client has closed could end the whole process.
    std::signal(SIGPIPE, SIG_IGN);

    srv::GameServer server(options, std::move(social));
    if (!server.openLog()) return refuse("cannot write the log " + options.logPath);
    const int port = server.bind();
    if (port < 0) {
        std::cerr << "glimmerlo-server: cannot listen on 127.0.0.1:" << options.port << std::endl;
        return kExitFailure;
    }
    // The port goes to standard output alone and is flushed at once, so a script that asked for
    // port 0 can read the chosen one; messages for people go to standard error.
    std::cout << port << std::endl;
    std::cerr << "glimmerlo-server: serving http://127.0.0.1:" << port << " (log "
              << options.logPath << ")" << std::endl;

    // Written by the serving thread and read after join(), which orders the two accesses.
    bool served = true;
    std::thread serving([&] {
        served = server.serve();
        // Wakes the wait below when serving ends by itself.
        kill(getpid(), SIGTERM);
    });
    // Either a signal from outside or the thread's own SIGTERM ends the wait. After an outside
    // signal, the thread's later SIGTERM just stays pending behind the mask.
    int received = 0;
    sigwait(&signals, &received);
    server.stop();
    serving.join();
    return served ? 0 : kExitFailure;
}
