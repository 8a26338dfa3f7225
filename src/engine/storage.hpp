// File storage in three areas: read-only resources, the player's documents and temporary files.
// Names are paths relative to an area; a name that could reach outside its area is refused. In
// the documents and temporary areas no part of a name is followed through a link, and only
// regular files are opened, without ever blocking on a FIFO or a device: a file planted there
// cannot make the game read or write anything outside. Files the game makes are its own (0600,
// folders 0700).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

namespace eng {

enum class Area { kResources, kDocuments, kTemporary };

struct ReadResult {
    enum class Status {
        kLoaded,
        kAbsent,  // no such file
        kUnsafe,  // something other than a regular file of ours: a link, FIFO, folder, device
        kFailed,  // an I/O error, too many open files, no permission, ...
    };
    Status status = Status::kAbsent;
    std::string text;    // when Loaded
    std::string reason;  // otherwise

    bool loaded() const { return status == Status::kLoaded; }
};

// Reads dir/name as the documents area does: no link followed below dir, regular files only.
ReadResult readBeneath(const std::string& dir, const std::string& name);

class Storage {
  public:
    // Creates the documents and temporary directories when they are missing.
    Storage(std::string resourceDir, std::string documentsDir, std::string temporaryDir);
    virtual ~Storage() = default;

    // True for a relative path without "..", empty or NUL parts; every other call checks it.
    static bool validName(const std::string& name);

    // The full path of a name, or "" for an invalid name.
    std::string path(Area area, const std::string& name) const;

    virtual ReadResult readFile(Area area, const std::string& name) const;
    // The text when it loaded, for readers that treat every failure alike.
    std::optional<std::string> read(Area area, const std::string& name) const;
    // True for a regular file.
    bool exists(Area area, const std::string& name) const;
    // The length of a regular file; nothing when there is none.
    std::optional<uint64_t> size(Area area, const std::string& name) const;
    // Replaces the whole file; creates missing parent directories. Resources are read-only.
    bool write(Area area, const std::string& name, const std::string& data);
    // Adds data at the end of the file, made when missing.
    bool append(Area area, const std::string& name, const std::string& data);

    // The durable primitives: a synced write, an atomic rename or exchange within one area, a
    // removal and a sync of the directory that holds a name. Each returns false on failure and
    // leaves the reason in lastError(). writeSynced, like write, makes missing parent folders.
    bool writeSynced(Area area, const std::string& name, const std::string& data);
    // Several files (name, data). Each is written over from its start (created when missing) and
    // cut to its length: a file rewritten in place keeps its blocks, and freeing a file and
    // allocating a new one costs the disk more than the sync itself. All are written and their
    // writeback started before the first is synced, so one journal commit can carry them all.
    using FileText = std::pair<const std::string&, const std::string&>;
    virtual bool writeSynced(Area area, std::initializer_list<FileText> files);
    // Renames never follow a link: a link under either name is itself moved or replaced.
    bool rename(Area area, const std::string& from, const std::string& to);
    // Swaps the files two existing names point to, atomically. False where the file system cannot.
    bool exchange(Area area, const std::string& a, const std::string& b);
    // Moves whatever is under name (any kind of file) to name + suffix, or name + suffix + ".1",
    // ".2", ... when that is taken, never over an earlier one, and syncs the directory. The new
    // name, or "" on failure.
    std::string moveAside(Area area, const std::string& name, const std::string& suffix);
    // Removing a name that does not exist succeeds.
    bool remove(Area area, const std::string& name);
    bool syncDirectoryOf(Area area, const std::string& name);

    const std::string& lastError() const { return lastError_; }

  private:
    std::string dirs_[3];
    std::string lastError_;

    const std::string& dir(Area area) const { return dirs_[static_cast<int>(area)]; }
    // False for resources and invalid names, with the reason in lastError_.
    bool writable(Area area, const std::string& name);
    // A descriptor of the file opened for writing (flags added), or -1 with the reason.
    int openForWrite(Area area, const std::string& name, int flags);
    // A descriptor of the folder that holds name, made when missing, or -1 with the reason.
    int openFolderOf(Area area, const std::string& name);
    bool fail(const std::string& what, const std::string& name);
};

}  // namespace eng
