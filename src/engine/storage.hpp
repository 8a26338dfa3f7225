// File storage in three areas: read-only resources, the player's documents and temporary files.
// Names are paths relative to an area; a name that could reach outside its area is refused.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

namespace eng {

enum class Area { Resources, Documents, Temporary };

class Storage {
  public:
    // Creates the documents and temporary directories when they are missing.
    Storage(std::string resourceDir, std::string documentsDir, std::string temporaryDir);

    // True for a relative path without "..", empty or NUL parts; every other call checks it.
    static bool validName(const std::string& name);

    // The full path of a name, or "" for an invalid name.
    std::string path(Area area, const std::string& name) const;

    std::optional<std::string> read(Area area, const std::string& name) const;
    bool exists(Area area, const std::string& name) const;
    // Replaces the whole file; creates missing parent directories. Resources are read-only.
    bool write(Area area, const std::string& name, const std::string& data);

    // The durable primitives: a synced write, an atomic rename or exchange within one area, a
    // removal and a sync of the directory that holds a name. Each returns false on failure and
    // leaves the reason in lastError(). writeSynced, like write, makes missing parent folders.
    bool writeSynced(Area area, const std::string& name, const std::string& data);
    // Several files (name, data). Each is written over from its start (created when missing) and
    // cut to its length: a file rewritten in place keeps its blocks, and freeing a file and
    // allocating a new one costs the disk more than the sync itself. All are written and their
    // writeback started before the first is synced, so one journal commit can carry them all.
    using FileText = std::pair<const std::string&, const std::string&>;
    bool writeSynced(Area area, std::initializer_list<FileText> files);
    bool rename(Area area, const std::string& from, const std::string& to);
    // Swaps the files two existing names point to, atomically. False where the file system cannot.
    bool exchange(Area area, const std::string& a, const std::string& b);
    // Removing a name that does not exist succeeds.
    bool remove(Area area, const std::string& name);
    bool syncDirectoryOf(Area area, const std::string& name);

    const std::string& lastError() const { return lastError_; }

  private:
    std::string dirs_[3];
    std::string lastError_;

    // path() for a writable area, else "" with the reason in lastError_.
    std::string writablePath(Area area, const std::string& name);
    // A descriptor of the file opened for writing from its start, or -1 with the reason.
    int openForWrite(Area area, const std::string& name);
    bool fail(const std::string& what, const std::string& name);
};

}  // namespace eng
