// A child process with its standard input and output on pipes, asked to stop when it goes (and
// made to, after a grace period).
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class PipedChild {
  public:
    // argv[0]: the program's path.
    explicit PipedChild(const std::vector<std::string>& argv) {
        // A child that has ended must not take the test down with it.
        signal(SIGPIPE, SIG_IGN);
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        // Made before the fork: between fork and exec the child must not allocate, since another
        // thread of the test (a watchdog) may hold the allocator's lock, which would then never
        // be let go in the child.
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            // A test runner may block or ignore signals; the child starts with the defaults.
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            signal(SIGTERM, SIG_DFL);
            signal(SIGPIPE, SIG_DFL);
            dup2(in[0], 0);
            dup2(out[1], 1);
            close(in[1]);
            close(out[0]);
            execv(args[0], args.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        to_ = fdopen(in[1], "w");
        from_ = fdopen(out[0], "r");
    }
    ~PipedChild() {
        if (to_) fclose(to_);
        if (pid_ > 0) stop();
        if (from_) fclose(from_);
    }
    PipedChild(const PipedChild&) = delete;
    PipedChild& operator=(const PipedChild&) = delete;

    bool started() const { return pid_ > 0 && to_ && from_; }
    // True once a read has met the end of its output.
    bool ended() const { return ended_; }

    pid_t pid() const { return pid_; }

    // Text without a line end, for a line given in pieces.
    void write(const std::string& text) { fwrite(text.data(), 1, text.size(), to_); }

    void writeLine(const std::string& line) {
        fputs((line + "\n").c_str(), to_);
        fflush(to_);
    }
    // The next line of its output, without the line end.
    std::string readLine() {
        std::string line;
        int c;
        while ((c = fgetc(from_)) != EOF && c != '\n') line += char(c);
        if (c == EOF) ended_ = true;
        return line;
    }

    // Closes its input and waits for it to end; its exit status, or -1 when it did not exit.
    int wait() {
        if (pid_ <= 0) return -1;
        if (to_) fclose(to_);
        to_ = nullptr;
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Sends it the signal and waits for it to end; its exit status, or -1 when it did not exit.
    int killAndWait(int signal) {
        if (pid_ <= 0) return -1;
        kill(pid_, signal);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    pid_t pid_ = -1;
    FILE* to_ = nullptr;
    FILE* from_ = nullptr;
    bool ended_ = false;

    void stop() {
        kill(pid_, SIGTERM);
        for (int i = 0; i < 100; ++i) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
};

}  // namespace testing_support
