// Opening an address on the desktop: the system's opener program.
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>

#include "engine/services.hpp"

extern char** environ;

namespace eng {

// Runs xdg-open with the address as its one argument: no shell ever sees it. The opener is not
// waited for; finished ones are collected on the next launch.
bool Services::launch(const std::string& url) {
    reapLaunched();
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) return failed(url, "cannot start xdg-open for " + url);
    launched_.push_back({pid, url});
    return true;
}

void Services::reapLaunched() {
    std::vector<std::string> gaveUp;
    launched_.erase(std::remove_if(launched_.begin(), launched_.end(),
                                   [&](const Launched& l) {
                                       int status = 0;
                                       if (waitpid(l.pid, &status, WNOHANG) == 0) return false;
                                       if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                                           gaveUp.push_back(l.url);
                                       return true;
                                   }),
                    launched_.end());
    for (const std::string& url : gaveUp) failed(url, "no browser opened " + url);
}

}  // namespace eng
