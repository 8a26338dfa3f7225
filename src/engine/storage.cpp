#include "engine/storage.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace eng {

namespace fs = std::filesystem;

namespace {

// Writes all of data to fd, going on after short writes and interruptions.
bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::optional<std::string> readAll(int fd) {
    std::string text;
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) return text;
        text.append(buffer, static_cast<size_t>(n));
    }
}

std::string parentOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

Storage::Storage(std::string resourceDir, std::string documentsDir, std::string temporaryDir)
    : dirs_{std::move(resourceDir), std::move(documentsDir), std::move(temporaryDir)} {
    std::error_code ec;
    fs::create_directories(dirs_[static_cast<int>(Area::Documents)], ec);
    fs::create_directories(dirs_[static_cast<int>(Area::Temporary)], ec);
}

bool Storage::validName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string::npos) return false;
    std::istringstream parts(name);
    std::string part;
    while (std::getline(parts, part, '/')) {
        if (part.empty() || part == "..") return false;
    }
    return name.back() != '/';
}

std::string Storage::path(Area area, const std::string& name) const {
    if (!validName(name)) return "";
    return dirs_[static_cast<int>(area)] + "/" + name;
}

std::optional<std::string> Storage::read(Area area, const std::string& name) const {
    std::string full = path(area, name);
    if (full.empty()) return std::nullopt;
    int fd = ::open(full.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info;
    std::optional<std::string> text;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) text = readAll(fd);
    ::close(fd);
    return text;
}

bool Storage::exists(Area area, const std::string& name) const {
    std::string full = path(area, name);
    std::error_code ec;
    return !full.empty() && fs::is_regular_file(full, ec);
}

std::string Storage::writablePath(Area area, const std::string& name) {
    if (area == Area::Resources) {
        lastError_ = "resources are read-only: " + name;
        return "";
    }
    std::string full = path(area, name);
    if (full.empty()) lastError_ = "invalid name: \"" + name + "\"";
    return full;
}

bool Storage::fail(const std::string& what, const std::string& name) {
    lastError_ = what + " " + name + ": " + std::strerror(errno);
    return false;
}

bool Storage::write(Area area, const std::string& name, const std::string& data) {
    std::string full = writablePath(area, name);
    if (full.empty()) return false;
    std::error_code ec;
    fs::create_directories(parentOf(full), ec);
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out << data;
    out.close();
    if (!out) return fail("write", name);
    return true;
}

int Storage::openForWrite(Area area, const std::string& name) {
    std::string full = writablePath(area, name);
    if (full.empty()) return -1;
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC;
    int fd = ::open(full.c_str(), flags, 0644);
    if (fd < 0 && errno == ENOENT) {
        // The folder is missing (a cleaned temporary area, a new subfolder): make it once.
        std::error_code ec;
        fs::create_directories(parentOf(full), ec);
        fd = ::open(full.c_str(), flags, 0644);
    }
    if (fd < 0) fail("open", name);
    return fd;
}

bool Storage::writeSynced(Area area, const std::string& name, const std::string& data) {
    return writeSynced(area, {{name, data}});
}

bool Storage::writeSynced(Area area, std::initializer_list<FileText> files) {
    std::vector<std::pair<int, const std::string*>> opened;
    bool ok = true;
    for (const auto& [name, data] : files) {
        int fd = openForWrite(area, name);
        if (fd < 0) {
            ok = false;
            break;
        }
        opened.emplace_back(fd, &name);
        if (!writeAll(fd, data)) {
            ok = fail("write", name);
            break;
        }
        if (::ftruncate(fd, static_cast<off_t>(data.size())) != 0) {
            ok = fail("truncate", name);
            break;
        }
    }
#ifdef SYNC_FILE_RANGE_WRITE
    // Only a hint that starts the writeback; the sync below checks the outcome.
    for (const auto& file : opened) {
        if (ok) ::sync_file_range(file.first, 0, 0, SYNC_FILE_RANGE_WRITE);
    }
#endif
    // The data and what reading it needs (size, blocks); the file's times may wait.
    for (auto [fd, name] : opened) {
        if (ok && ::fdatasync(fd) != 0) ok = fail("fdatasync", *name);
    }
    for (auto [fd, name] : opened) {
        if (::close(fd) != 0 && ok) ok = fail("close", *name);
    }
    return ok;
}

bool Storage::rename(Area area, const std::string& from, const std::string& to) {
    std::string a = writablePath(area, from), b = writablePath(area, to);
    if (a.empty() || b.empty()) return false;
    if (::rename(a.c_str(), b.c_str()) != 0) return fail("rename", from + " -> " + to);
    return true;
}

bool Storage::exchange(Area area, const std::string& a, const std::string& b) {
    std::string x = writablePath(area, a), y = writablePath(area, b);
    if (x.empty() || y.empty()) return false;
#ifdef RENAME_EXCHANGE
    if (::renameat2(AT_FDCWD, x.c_str(), AT_FDCWD, y.c_str(), RENAME_EXCHANGE) == 0) return true;
#else
    errno = ENOSYS;
#endif
    return fail("exchange", a + " <-> " + b);
}

bool Storage::remove(Area area, const std::string& name) {
    std::string full = writablePath(area, name);
    if (full.empty()) return false;
    if (::unlink(full.c_str()) != 0 && errno != ENOENT) return fail("remove", name);
    return true;
}

bool Storage::syncDirectoryOf(Area area, const std::string& name) {
    std::string full = writablePath(area, name);
    if (full.empty()) return false;
    int fd = ::open(parentOf(full).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return fail("open directory of", name);
    if (::fsync(fd) != 0) {
        fail("fsync directory of", name);
        ::close(fd);
        return false;
    }
    ::close(fd);
    return true;
}

}  // namespace eng
