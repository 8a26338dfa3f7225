// The saved-data store: each document is a JSON file in a storage area with a companion file
// "__" + name holding the MD5 digest of a salted copy of the exact text. A document whose digest
// does not match is not trusted.
//
// A save never leaves a pair that fails to load. Each document has a spare pair beside it, the
// pair of the save before. A save writes the new text and digest over the spare pair and syncs
// them; then it exchanges the spare document with the current one, the spare companion with the
// current one, and syncs the directory. So no file is created or freed in steady play: on the
// disk that costs more than the syncs. A kill or a power loss at any point leaves the old pair, or
// the new document beside the new companion under its spare name (between the two exchanges),
// and the next Load takes the current pair, or else a document and companion split across the
// two pairs, whichever digest matches first, and puts it in place. Where the file system cannot
// exchange names, a rename puts the new file in place and the next save makes a new spare. A
// failed call leaves the old pair, swapped back if the second exchange fails.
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
    // The files of one document: the pair, the spare pair and the new document of a save without
    // a digest while it renames.
    enum File { Doc, Sum, SpareDoc, SpareSum, NewDoc, FileCount };
    using Names = std::array<std::string, FileCount>;

    eng::Storage& storage_;
    Log log_;

    // Nullopt for a name the store must not use, with a log line.
    std::optional<Names> namesFor(const std::string& name, const char* action);
    bool saveDocumentOnly(const std::string& text, const Names& names, eng::Area area);
    bool savePair(const std::string& text, const Names& names, eng::Area area);
    // Puts the file `from` in place of `to`: an exchange keeps the old file as the spare, a rename
    // stands in where the file system cannot exchange.
    enum class Placed { No, Exchanged, Renamed };
    Placed putInPlace(eng::Area area, const std::string& from, const std::string& to);
    bool failSave(const Names& names, eng::Area area, const std::string& why,
                  std::initializer_list<File> leftovers);
    std::optional<eng::Json> decode(const std::string& text, const std::string& name);
    // Makes the chosen pair the current one and removes a leftover new document.
    void finish(const Names& names, eng::Area area, File doc, File sum);
};

}  // namespace game
