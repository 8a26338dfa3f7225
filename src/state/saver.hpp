// The saved-data store: each document is a JSON file in a storage area with a companion file
// "__" + name holding the MD5 digest of a salted copy of the exact text. A document whose digest
// does not match is not trusted.
//
// A save never leaves a pair that fails to load. Both new files are written under temporary
// names, and only then synced, one after the other (a file created right after a sync waits for
// the disk's journal). A hard link keeps the current document; the new document and then the new
// companion are renamed over the pair; the kept link is removed; one sync of the directory makes
// it all durable. The directory is not synced before the renames: the file system keeps one
// directory's changes in order (ext4's journal), so a rename that survives a power loss brings
// the temporary names it came after. A kill or a power loss at any point leaves the old pair or
// a complete new one, and the next Load finds it, finishes the renames and removes the rest.
// A failed call leaves the old pair, put back from the kept link if the second rename fails.
#pragma once

#include <array>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

#include "engine/json.hpp"
#include "engine/storage.hpp"

namespace game {

class Saver {
  public:
    using Log = std::function<void(const std::string&)>;

    // log receives the lines about failed saves; by default they go to the console.
    explicit Saver(eng::Storage& storage, Log log = {});

    // Writes the record as the document of that name. skipDigest leaves the companion untouched.
    // False when the save failed; the old pair then stays in place (the reason goes to the log).
    bool Save(const eng::Json& record, const std::string& name, bool skipDigest = false,
              eng::Area area = eng::Area::Documents);

    // The stored record, or nullopt when the document or its companion is missing, the digest
    // does not match or the text does not decode. skipDigest decodes without the companion.
    std::optional<eng::Json> Load(const std::string& name, bool skipDigest = false,
                                  eng::Area area = eng::Area::Documents);

    // The companion's name: "__" before the file name, in the same directory.
    static std::string companionName(const std::string& name);
    // The digest text stored in a companion for a document text.
    static std::string digestOf(const std::string& text);

  private:
    // The files of one document: the pair on disk, the new pair of a save in progress and the
    // document kept while it renames.
    enum File { Doc, Sum, NewDoc, NewSum, OldDoc, FileCount };
    using Names = std::array<std::string, FileCount>;

    eng::Storage& storage_;
    Log log_;

    // Nullopt for a name the store must not use, with a log line.
    std::optional<Names> namesFor(const std::string& name, const char* action);
    bool saveDocumentOnly(const std::string& text, const Names& names, eng::Area area);
    bool savePair(const std::string& text, const Names& names, eng::Area area);
    bool keep(eng::Area area, const std::string& from, const std::string& to);
    bool failSave(const Names& names, eng::Area area, const std::string& why,
                  std::initializer_list<File> leftovers);
    std::optional<eng::Json> decode(const std::string& text, const std::string& name);
    // Makes the chosen pair the current one and removes the other files of the document.
    void finish(const Names& names, eng::Area area, File doc, File sum,
                const std::array<bool, FileCount>& present);
};

}  // namespace game
