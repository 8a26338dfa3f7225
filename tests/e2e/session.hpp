// The game binary in automation mode, driven line by line as a script would: each command is
// written to its standard input and its one-line answer read back.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/json.hpp"
#include "support/piped_child.hpp"

class Session {
  public:
    // args: after --headless --automation. A wrapper (a tracer and its options, its program by
    // full path) runs the game under it.
    explicit Session(const std::vector<std::string>& args,
                     const std::vector<std::string>& wrapper = {})
        : game_(argv(args, wrapper)) {}

    bool running() const { return game_.started() && !game_.ended(); }
    // The first process: the wrapper's when there is one.
    pid_t pid() const { return game_.pid(); }

    // The answer to one command, or null when the game has gone.
    eng::Json send(const eng::Json& command) {
        if (!running()) return nullptr;
        game_.writeLine(eng::dumpJson(command));
        auto parsed = eng::parseJson(game_.readLine());
        return parsed ? *parsed : eng::Json(nullptr);
    }

    // Ends the game with "quit" (unless it has ended already); returns its exit status.
    int quit() {
        send({{"cmd", "quit"}});
        return waitForExit();
    }
    int waitForExit() { return game_.wait(); }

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
    // A short rub across the first splotch on the cover, a frame a touch; false with no cover.
    bool rubSplotch() {
        auto splotch = find("splotch");
        if (!splotch) return false;
        const double x = (*splotch)["x"].get<double>() + 11, y = (*splotch)["y"].get<double>() + 11;
        auto finger = [&](const char* phase, double fx) {
            touch(phase, fx, y);
            advance(17);
        };
        finger("began", x);
        for (int i = 1; i <= 10; ++i) finger("moved", x + 4 * i);
        finger("ended", x + 40);
        return true;
    }
    void key(const char* name) {
        send({{"cmd", "key"}, {"name", name}, {"phase", "down"}});
        advance(20);
        send({{"cmd", "key"}, {"name", name}, {"phase", "up"}});
        advance(20);
    }

  private:
    testing_support::PipedChild game_;

    static std::vector<std::string> argv(const std::vector<std::string>& args,
                                         const std::vector<std::string>& wrapper) {
        std::vector<std::string> all = wrapper;
        all.insert(all.end(), {GLIMMERLO_BINARY, "--headless", "--automation"});
        all.insert(all.end(), args.begin(), args.end());
        return all;
    }
};

// Every session deals from this seed, so a failure replays.
inline const std::string kSessionSeed = "20240601";

// For strace's -E: the leak check of the address sanitizer cannot run under a tracer and fails the
// exit; the other checks stay on. A build without the sanitizers ignores the variable.
inline std::string withoutLeakCheck() {
    const char* given = getenv("ASAN_OPTIONS");
    return "ASAN_OPTIONS=" + std::string(given ? given : "") + ":detect_leaks=0";
}

// A game on dataDir whose servers are the discard port, where nothing answers: the settings call
// fails and start-up goes on. A fixed seed deals the same puzzles every run.
inline std::vector<std::string> offlineArgs(const std::string& dataDir) {
    return {"--data-dir", dataDir,       "--server", "127.0.0.1:9",
            "--site",     "127.0.0.1:9", "--seed",   kSessionSeed};
}
