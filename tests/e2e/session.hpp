// The game binary in automation mode, driven line by line as a script would: each command is
// written to its standard input and its one-line answer read back.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/json.hpp"

extern char** environ;

class Session {
  public:
    // args: after --headless --automation.
    explicit Session(const std::vector<std::string>& args) {
        // A game that has ended must not take the test down with it.
        signal(SIGPIPE, SIG_IGN);
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> all = {GLIMMERLO_BINARY, "--headless", "--automation"};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, GLIMMERLO_BINARY, &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        toGame_ = fdopen(in[1], "w");
        fromGame_ = fdopen(out[0], "r");
    }
    ~Session() {
        if (toGame_) fclose(toGame_);
        if (fromGame_) fclose(fromGame_);
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool running() const { return pid_ > 0 && toGame_ && fromGame_ && !ended_; }

    // The answer to one command, or null when the game has gone.
    eng::Json send(const eng::Json& command) {
        if (!running()) return nullptr;
        std::string line = eng::dumpJson(command) + "\n";
        fputs(line.c_str(), toGame_);
        fflush(toGame_);
        std::string answer;
        int c;
        while ((c = fgetc(fromGame_)) != EOF && c != '\n') answer.push_back(char(c));
        if (c == EOF) ended_ = true;
        auto parsed = eng::parseJson(answer);
        return parsed ? *parsed : eng::Json(nullptr);
    }

    // Ends the game with "quit" (unless it has ended already); returns its exit status.
    int quit() {
        send({{"cmd", "quit"}});
        return waitForExit();
    }
    int waitForExit() {
        if (pid_ <= 0) return -1;
        if (toGame_) fclose(toGame_);
        toGame_ = nullptr;
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    eng::Json state() { return send({{"cmd", "state"}}); }
    void advance(double ms) { send({{"cmd", "advance"}, {"ms", ms}}); }

    // The topmost visible object of that name in the display tree.
    std::optional<eng::Json> find(const std::string& name) {
        eng::Json tree = send({{"cmd", "tree"}});
        std::optional<eng::Json> found;
        if (!tree.is_object() || !tree["objects"].is_array()) return found;
        for (const auto& o : tree["objects"])
            if (o["name"] == name) found = o;
        return found;
    }
    std::vector<eng::Json> texts() {
        eng::Json tree = send({{"cmd", "tree"}});
        std::vector<eng::Json> out;
        for (const auto& o : tree["objects"])
            if (o["kind"] == "text") out.push_back(o);
        return out;
    }
    bool showsText(const std::string& text) {
        for (const auto& o : texts())
            if (o["text"] == text) return true;
        return false;
    }

    void touch(const char* phase, double x, double y) {
        send({{"cmd", "touch"}, {"phase", phase}, {"x", x}, {"y", y}});
    }
    // A finger down and up at the centre of the named object; false when it is not shown.
    bool tap(const std::string& name, double holdMs = 80) {
        auto o = find(name);
        if (!o) return false;
        double x = (*o)["x"].get<double>() + (*o)["width"].get<double>() / 2;
        double y = (*o)["y"].get<double>() + (*o)["height"].get<double>() / 2;
        touch("began", x, y);
        advance(holdMs);
        touch("ended", x, y);
        advance(100);
        return true;
    }
    void key(const char* name) {
        send({{"cmd", "key"}, {"name", name}, {"phase", "down"}});
        advance(20);
        send({{"cmd", "key"}, {"name", name}, {"phase", "up"}});
        advance(20);
    }

  private:
    pid_t pid_ = -1;
    FILE* toGame_ = nullptr;
    FILE* fromGame_ = nullptr;
    bool ended_ = false;
};

// A game on dataDir whose servers are the discard port, where nothing answers: the settings call
// fails and start-up goes on.
inline std::vector<std::string> offlineArgs(const std::string& dataDir) {
    return {"--data-dir", dataDir, "--server", "127.0.0.1:9", "--site", "127.0.0.1:9"};
}
