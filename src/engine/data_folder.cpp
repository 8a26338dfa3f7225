/*
 * Makes sure the data folder exists, is a directory owned by this user and can be written to,
 * creating it if it is missing. The result is the reason for a failure in words, or an empty
 * string when all is well.
 */
#include "engine/data_folder.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace eng {

namespace {

namespace fs = std::filesystem;

std::string because(int error) {
    return std::string(": ") + std::strerror(error);
}

// The missing folder and what it lacks above it; errno tells why when it fails.
bool createFolder(const std::string& dir) {
    fs::path path = fs::path(dir).lexically_normal();
    if (!path.has_filename()) path = path.parent_path();  // "a/b/" names the folder b
    std::error_code ec;
    if (path.has_parent_path()) {
        // Missing parents get the default permissions; only the last folder is made with 0700.
        fs::create_directories(path.parent_path(), ec);
        if (ec) {
            errno = ec.value();
            return false;
        }
    }
    // A folder that appeared since the caller's check is no failure here; the caller looks again
    // at what is there.
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

std::string prepareDataFolder(const std::string& dir) {
    const std::string folder = "the data folder " + dir;
    if (dir.empty()) return "no data folder was given";
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) {
        // Only a missing path leads to creating one; other errors, such as a parent that may not
        // be searched, are reported.
        if (errno != ENOENT) return folder + " cannot be reached" + because(errno);
        if (!createFolder(dir)) return folder + " cannot be created" + because(errno);
        // Fills st for the checks below, as the first call failed. A link to nowhere also ends
        // here: mkdir finds the name taken, but stat still cannot follow it.
        if (::stat(dir.c_str(), &st) != 0) return folder + " cannot be reached" + because(errno);
    }
    if (!S_ISDIR(st.st_mode)) return folder + " is not a folder";
    if (st.st_uid != ::geteuid()) return folder + " belongs to another user";
    // Creating files in a folder takes both write and search permission.
    if (::access(dir.c_str(), W_OK | X_OK) != 0)
        return folder + " cannot be written" + because(errno);
    return "";
}

}  // namespace eng
