// An exclusive advisory lock on a file, held while the object lives. The system lets go of it when
// the process ends in any way, so a crash leaves no stale lock behind.
#pragma once

#include <string>

namespace eng {

class FileLock {
  public:
    enum class State {
        kHeld,     // this process has it
        kBusy,     // another process holds it
        kRefused,  // the file cannot be opened, or is not a regular file; error() says why
    };

    // Opens the file (created with mode 0600 when missing) without following a symbolic link or
    // waiting on a FIFO, and tries the lock without waiting. Children started later do not
    // inherit the descriptor.
    explicit FileLock(const std::string& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    State state() const { return state_; }
    const std::string& error() const { return error_; }

  private:
    int fd_ = -1;
    State state_ = State::kRefused;
    std::string error_;
};

}  // namespace eng
