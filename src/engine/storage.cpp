/*
 * Reads, writes and renames files by name within three areas. In documents and temporary,
 * openFolder() walks the name part by part from the area's root, refusing links, and the last part
 * is then opened or changed relative to that folder. Resources are read-only and reached by their
 * full path. Changes first pass writable(), and later failures leave their reason in lastError_,
 * mostly through fail(), which reads errno. write() and append() do not sync; for a change that
 * must last, use writeSynced() and, after new names or renames, syncDirectoryOf().
 */
#include "engine/storage.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <vector>

#include "engine/persist.hpp"

namespace eng {

namespace {

// Stands for "opened, but not a regular file of ours" among the errno values.
constexpr int kNotOurs = -1;
// The last part of a name: never a link, and a FIFO or device cannot block the open.
constexpr int kLeafFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// Enough for any run; a folder with more aside copies than this is not ours to fill.
constexpr int kMaxAsideCopies = 1000;

// Closes its descriptor when it goes.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now; false when the close reports an error.
    bool close() {
        int fd = fd_;
        // Cleared before the close, so the destructor cannot close the number again after it was
        // given to another file.
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

  private:
    int fd_;
};

// fd tells success; error has a meaning only when fd is negative.
struct Opened {
    int fd = -1;
    int error = 0;  // an errno value or kNotOurs
};

std::string reasonOf(int error) {
    return error == kNotOurs ? "not a regular file" : std::strerror(error);
}

// Separates a file that is absent from one that is there but not acceptable, and both from other
// errors, so that callers can treat them differently.
ReadResult::Status statusOf(int error) {
    switch (error) {
        case ENOENT:
            return ReadResult::Status::kAbsent;
        case kNotOurs:
        case ELOOP:    // a link
        case ENOTDIR:  // a part of the name is a link or a file
        case EISDIR:
        case ENXIO:  // a FIFO without a reader, opened for writing
            return ReadResult::Status::kUnsafe;
        default:
            return ReadResult::Status::kFailed;
    }
}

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

std::string leafOf(const std::string& name) {
    // Without a slash rfind() gives npos, and npos + 1 wraps to 0: the whole name. "saves/a.json"
    // gives "a.json" here and "saves/" in folderPartOf().
    return name.substr(name.rfind('/') + 1);
}

std::string folderPartOf(const std::string& name) {
    size_t slash = name.rfind('/');
    return slash == std::string::npos ? "" : name.substr(0, slash + 1);
}

// Makes each missing folder of a full path, as the player's own (0700).
void makeFolders(const std::string& path) {
    // Starts at 1 to pass over the leading slash. Results are ignored, as a folder may exist
    // already; a real failure shows when the folder is opened.
    for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1))
        ::mkdir(path.substr(0, at).c_str(), 0700);
    ::mkdir(path.c_str(), 0700);
}

// The folder that holds name, walked from root one part at a time without following a link;
// create makes the missing parts. -1 with errno.
int openFolder(const std::string& root, const std::string& name, bool create) {
    // The root itself may be a link; the parts below it may not. For "a/b/c.json" the result is
    // the open folder b, and c.json is not looked at.
    int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT && create) {
        makeFolders(root);
        fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    size_t start = 0;
    for (size_t slash; fd >= 0 && (slash = name.find('/', start)) != std::string::npos;
         start = slash + 1) {
        std::string part = name.substr(start, slash - start);
        int next = ::openat(fd, part.c_str(), kFolderFlags);
        // EEXIST means that someone else made the folder in between, which is as good.
        if (next < 0 && errno == ENOENT && create &&
            (::mkdirat(fd, part.c_str(), 0700) == 0 || errno == EEXIST))
            next = ::openat(fd, part.c_str(), kFolderFlags);
        // close() may change errno, which the callers read when the walk fails.
        int error = errno;
        ::close(fd);
        errno = error;
        fd = next;
    }
    return fd;
}

// Opens the last part of name in a folder with the flags; only a regular file is kept open, in
// blocking mode again. A file to write must have no other name, which could lie outside.
Opened openLeaf(int folder, const std::string& name, int flags) {
    int fd = ::openat(folder, leafOf(name).c_str(), flags | kLeafFlags, 0600);
    if (fd < 0) return {-1, errno};
    struct stat info {};
    bool writing = (flags & O_ACCMODE) != O_RDONLY;
    // Tests the open descriptor rather than the name, so the file checked is the file used. A
    // failure of any of these tests is reported as kNotOurs.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || (writing && info.st_nlink > 1) ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return {-1, kNotOurs};
    }
    return {fd, 0};
}

// The folder's descriptor closes on return; the file's stays open and passes to the caller.
Opened openBeneath(const std::string& root, const std::string& name, int flags, bool create) {
    Fd folder(openFolder(root, name, create));
    if (folder.get() < 0) return {-1, errno};
    return openLeaf(folder.get(), name, flags);
}

ReadResult readOpened(Opened opened) {
    if (opened.fd < 0) return {statusOf(opened.error), "", reasonOf(opened.error)};
    Fd fd(opened.fd);
    auto text = readAll(fd.get());
    if (!text) return {ReadResult::Status::kFailed, "", std::strerror(errno)};
    return {ReadResult::Status::kLoaded, std::move(*text), ""};
}

}  // namespace

ReadResult readBeneath(const std::string& dir, const std::string& name) {
    if (!Storage::validName(name)) return {ReadResult::Status::kFailed, "", "invalid name"};
    return readOpened(openBeneath(dir, name, O_RDONLY, false));
}

Storage::Storage(std::string resourceDir, std::string documentsDir, std::string temporaryDir)
    : dirs_{std::move(resourceDir), std::move(documentsDir), std::move(temporaryDir)} {
    // The resource folder is not created, as it is only read. A failure here shows at the first
    // use.
    makeFolders(dir(Area::kDocuments));
    makeFolders(dir(Area::kTemporary));
}

bool Storage::validName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string::npos) return false;
    std::istringstream parts(name);
    std::string part;
    while (std::getline(parts, part, '/')) {
        if (part.empty() || part == "..") return false;
    }
    // getline() yields no empty part after a final slash, so "a/" is caught here; "a//b" and
    // "../a" already fail in the loop.
    return name.back() != '/';
}

std::string Storage::path(Area area, const std::string& name) const {
    if (!validName(name)) return "";
    return dir(area) + "/" + name;
}

ReadResult Storage::readFile(Area area, const std::string& name) const {
    if (area != Area::kResources) return readBeneath(dir(area), name);
    // Resources are the game's own, links and all; only regular files are read.
    std::string full = path(area, name);
    if (full.empty()) return {ReadResult::Status::kFailed, "", "invalid name"};
    // Braces evaluate left to right, so errno is read after the open. O_NONBLOCK keeps a FIFO from
    // blocking it.
    Opened opened{::open(full.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC), errno};
    struct stat info {};
    if (opened.fd >= 0 && (::fstat(opened.fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(opened.fd);
        opened = {-1, kNotOurs};
    }
    return readOpened(opened);
}

std::optional<std::string> Storage::read(Area area, const std::string& name) const {
    ReadResult result = readFile(area, name);
    if (!result.loaded()) return std::nullopt;
    return std::move(result.text);
}

bool Storage::exists(Area area, const std::string& name) const {
    if (!validName(name)) return false;
    if (area == Area::kResources) {
        std::error_code ec;
        return std::filesystem::is_regular_file(path(area, name), ec);
    }
    // Outside resources size() does not follow links, so a link counts as absent here, just as
    // readFile() refuses it.
    return size(area, name).has_value();
}

std::optional<uint64_t> Storage::size(Area area, const std::string& name) const {
    if (!validName(name)) return std::nullopt;
    if (area == Area::kResources) {
        std::error_code ec;
        auto bytes = std::filesystem::file_size(path(area, name), ec);
        if (ec || !std::filesystem::is_regular_file(path(area, name), ec)) return std::nullopt;
        return bytes;
    }
    Fd folder(openFolder(dir(area), name, false));
    struct stat info {};
    if (folder.get() < 0 ||
        ::fstatat(folder.get(), leafOf(name).c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(info.st_mode))
        return std::nullopt;
    return static_cast<uint64_t>(info.st_size);
}

bool Storage::writable(Area area, const std::string& name) {
    if (area == Area::kResources) {
        lastError_ = "resources are read-only: " + name;
        return false;
    }
    if (!validName(name)) {
        lastError_ = "invalid name: \"" + name + "\"";
        return false;
    }
    return true;
}

// Call it straight after the failed call, while errno still holds the reason. It returns false so
// that callers can return it directly.
bool Storage::fail(const std::string& what, const std::string& name) {
    lastError_ = what + " " + name + ": " + std::strerror(errno);
    return false;
}

int Storage::openFolderOf(Area area, const std::string& name) {
    if (!writable(area, name)) return -1;
    int fd = openFolder(dir(area), name, true);
    if (fd < 0) fail("open folder of", name);
    return fd;
}

int Storage::openForWrite(Area area, const std::string& name, int flags) {
    if (!writable(area, name)) return -1;
    Opened opened = openBeneath(dir(area), name, O_WRONLY | O_CREAT | flags, true);
    if (opened.fd < 0) lastError_ = "open " + name + ": " + reasonOf(opened.error);
    return opened.fd;
}

bool Storage::write(Area area, const std::string& name, const std::string& data) {
    // No O_TRUNC: openLeaf() checks the file only after opening it, and a refused file must keep
    // its content. The ftruncate() below cuts the rest of a longer old text: 10 bytes written over
    // 25 leave 10.
    Fd fd(openForWrite(area, name, 0));
    if (fd.get() < 0) return false;
    if (!writeAll(fd.get(), data) || ::ftruncate(fd.get(), static_cast<off_t>(data.size())) != 0 ||
        !fd.close())
        return fail("write", name);
    return true;
}

bool Storage::append(Area area, const std::string& name, const std::string& data) {
    Fd fd(openForWrite(area, name, O_APPEND));
    if (fd.get() < 0) return false;
    if (!writeAll(fd.get(), data) || !fd.close()) return fail("append to", name);
    return true;
}

bool Storage::writeSynced(Area area, const std::string& name, const std::string& data) {
    return writeSynced(area, {{name, data}});
}

// Works in passes: write the files, start their writeback, then sync and close them. The
// writebacks can thus overlap instead of waiting for one another. The first failure clears ok, and
// later steps test it, so lastError_ keeps the first reason. Files written before a failure stay
// changed.
bool Storage::writeSynced(Area area, std::initializer_list<FileText> files) {
    std::vector<std::pair<int, const std::string*>> opened;
    bool ok = true;
    for (const auto& [name, data] : files) {
        int fd = openForWrite(area, name, 0);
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
#if defined(SYNC_FILE_RANGE_WRITE) && !defined(__EMSCRIPTEN__)
    // Only a hint that starts the writeback; the sync below checks the outcome.
    for (const auto& file : opened) {
        if (ok) ::sync_file_range(file.first, 0, 0, SYNC_FILE_RANGE_WRITE);
    }
#endif
    // The data and what reading it needs (size, blocks); the file's times may wait.
    for (auto [fd, name] : opened) {
        if (ok && ::fdatasync(fd) != 0) ok = fail("fdatasync", *name);
    }
    // These are plain descriptors without an Fd, so each is closed here whatever happened before.
    for (auto [fd, name] : opened) {
        if (::close(fd) != 0 && ok) ok = fail("close", *name);
    }
    return ok;
}

bool Storage::rename(Area area, const std::string& from, const std::string& to) {
    Fd a(openFolderOf(area, from));
    if (a.get() < 0) return false;
    Fd b(openFolderOf(area, to));
    if (b.get() < 0) return false;
    // Replaces an existing target in one step. Nothing is synced here; that is left to
    // syncDirectoryOf().
    if (::renameat(a.get(), leafOf(from).c_str(), b.get(), leafOf(to).c_str()) != 0)
        return fail("rename", from + " -> " + to);
    return true;
}

// Swaps the two names in one step, so both files must exist and neither name is absent in between.
// Where RENAME_EXCHANGE is not defined it fails with ENOSYS.
bool Storage::exchange(Area area, const std::string& a, const std::string& b) {
    Fd x(openFolderOf(area, a));
    if (x.get() < 0) return false;
    Fd y(openFolderOf(area, b));
    if (y.get() < 0) return false;
#ifdef RENAME_EXCHANGE
    if (::renameat2(x.get(), leafOf(a).c_str(), y.get(), leafOf(b).c_str(), RENAME_EXCHANGE) == 0)
        return true;
#else
    errno = ENOSYS;
#endif
    return fail("exchange", a + " <-> " + b);
}

// Renames to the first free name: "save.json" with the suffix ".bad" becomes "save.json.bad", or
// "save.json.bad.1" if that is taken, up to ".999". Returns the new name with its folder part, or
// "" on failure.
std::string Storage::moveAside(Area area, const std::string& name, const std::string& suffix) {
    Fd folder(openFolderOf(area, name));
    if (folder.get() < 0) return "";
    const std::string leaf = leafOf(name);
    for (int n = 0; n < kMaxAsideCopies; ++n) {
        std::string aside = leaf + suffix + (n == 0 ? "" : "." + std::to_string(n));
        if (!validName(aside)) break;
#ifdef RENAME_NOREPLACE
        // With RENAME_NOREPLACE the check and the move are one step, so an earlier copy is not
        // overwritten.
        int moved =
            ::renameat2(folder.get(), leaf.c_str(), folder.get(), aside.c_str(), RENAME_NOREPLACE);
#else
        // The browser's file system has only the plain rename.
        int moved = -1;
        errno = EINVAL;
#endif
        if (moved != 0 && errno == EINVAL) {
            // A file system that cannot refuse to replace: look first.
            struct stat info {};
            if (::fstatat(folder.get(), aside.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) continue;
            moved = ::renameat(folder.get(), leaf.c_str(), folder.get(), aside.c_str());
        }
        if (moved != 0 && errno == EEXIST) continue;
        if (moved != 0) {
            fail("move aside", name);
            return "";
        }
        // The move has already happened, so a failed sync only leaves its reason in lastError_ and
        // the new name is still returned.
        if (::fsync(folder.get()) != 0) fail("fsync directory of", name);
        return folderPartOf(name) + aside;
    }
    lastError_ = "move aside " + name + ": no free name";
    return "";
}

bool Storage::remove(Area area, const std::string& name) {
    if (!writable(area, name)) return false;
    // Calls openFolder() directly so that no folders are made. A missing folder or file counts as
    // removed.
    Fd folder(openFolder(dir(area), name, false));
    if (folder.get() < 0) return errno == ENOENT || fail("remove", name);
    if (::unlinkat(folder.get(), leafOf(name).c_str(), 0) != 0 && errno != ENOENT)
        return fail("remove", name);
    return true;
}

// A new or renamed file's entry lives in its folder, which syncing the file itself need not cover;
// call this after such a change.
bool Storage::syncDirectoryOf(Area area, const std::string& name) {
    Fd folder(openFolderOf(area, name));
    if (folder.get() < 0) return false;
    if (::fsync(folder.get()) != 0) return fail("fsync directory of", name);
    persistSoon();
    return true;
}

}  // namespace eng
