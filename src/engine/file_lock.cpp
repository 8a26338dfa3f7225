/*
 * Takes the lock in the constructor and ties it to the open descriptor, so closing that in the
 * destructor releases it. The file itself stays on disk.
 */
#include "engine/file_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {

FileLock::FileLock(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        error_ = errno == ELOOP ? path + " is a symbolic link"
                                : path + " cannot be opened: " + std::strerror(errno);
        return;
    }
    struct stat st {};
    // Checking the descriptor, not the path, means the file examined is the very one locked below.
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        error_ = path + " is not a regular file";
    } else if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        state_ = State::kHeld;
        return;
    } else if (errno == EWOULDBLOCK) {
        // A second FileLock on the same path in this process also ends here, since flock() locks
        // belong to each separate open.
        state_ = State::kBusy;
    } else {
        error_ = path + " cannot be locked: " + std::strerror(errno);
    }
    ::close(fd_);
    fd_ = -1;
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace eng
