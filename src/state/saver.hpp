// The saved-data store: each document is a JSON file in a storage area with a companion file
// "__" + name holding the MD5 digest of a salted copy of the exact text. A document whose digest
// does not match is not trusted.
//
// A save never leaves a pair that fails to load. Each document has a spare pair beside it, the
// pair of the save before. A save writes the new text and digest over the spare pair and syncs
// them; then it exchanges the spare document with the current one, the spare companion with the
// current one, and syncs the directory. So no file is created or freed in steady play: on the
// disk that costs more than the syncs. A kill or a power loss at any point leaves the old pair, or
// the new document beside the new companion under its spare name (between the two exchanges).
// Saver::load takes the first pair whose digest matches: the current pair, a document and companion
// split across the two pairs, and last the spare pair itself, so a current document damaged on
// the disk gives back the save before it rather than nothing. The pair taken is put in place.
// Where the file system cannot exchange names, a rename puts the new file in place and the next
// save makes a new spare. A failed call leaves the old pair, swapped back if the second exchange
// fails.
//
// Nothing the player had is lost to a bad file. A damaged current document, and anything under a
// store name that is not a regular file (a planted link or FIFO), is moved aside to
// NAME.untrusted (or NAME.untrusted.1, ...) before a save could replace it. Once a document
// cannot be read (an I/O error, retried a few times) the store saves nothing more in this run:
// the defaults its owner starts from are never saved over a copy that may be good, and no other
// document is saved out of step with it (a hint's letter without its charge). A save that fails
// on the disk is kept and retried, the latest record of each name, at the next retry call and
// then backing off up to kRetryMaxMs.
#pragma once

#include <array>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/json.hpp"
#include "engine/storage.hpp"
#include "toolkit/documents.hpp"

namespace game {

enum class LoadOutcome {
    kLoaded,
    kAbsent,      // no file of the document exists
    kDamaged,     // files exist, none trusted
    kUnreadable,  // a file could not be read: the store is read-only for the run
};

struct LoadResult {
    LoadOutcome outcome = LoadOutcome::kAbsent;
    // Also set for Unreadable when the spare pair loaded in place of the current one.
    std::optional<eng::Json> record;
};

class Saver : public Documents {
  public:
    using Log = std::function<void(const std::string&)>;
    static constexpr int kReadAttempts = 3;
    static constexpr double kRetryFirstMs = 1000, kRetryMaxMs = 30000;

    // log receives the lines about failed saves; by default they go to the console.
    explicit Saver(eng::Storage& storage, Log log = {});

    // Writes the record as the document of that name. skipDigest leaves the companion untouched.
    // False when the save failed; the old pair then stays in place (the reason goes to the log)
    // and the record is retried. Nothing is written once the store is read-only.
    bool save(const eng::Json& record, const std::string& name, bool skipDigest = false,
              eng::Area area = eng::Area::kDocuments);

    // The stored record, or nullopt when the document or its companion is missing, the digest
    // does not match or the text does not decode. skipDigest decodes without the companion.
    std::optional<eng::Json> load(const std::string& name, bool skipDigest = false,
                                  eng::Area area = eng::Area::kDocuments);
    // As load, and what it found.
    LoadResult loadChecked(const std::string& name, bool skipDigest = false,
                           eng::Area area = eng::Area::kDocuments);

    // The toolkit's view: load and save of a document with its digest.
    std::optional<eng::Json> loadDocument(const std::string& name) override { return load(name); }
    void saveDocument(const eng::Json& record, const std::string& name) override {
        save(record, name);
    }

    // From now until stopHolding(), a save of a document that a load of this run found absent
    // (still its defaults: nothing of the player's) is held instead of written, until
    // writeHeld(), so a first start's new documents do not keep its first frame waiting on the
    // disk. Holding only delays:
    // anything that could tell (a save of another document, a load of a held one, the store
    // turning read-only, writeHeld) first writes the held saves in the order they were made, so
    // the disk always holds some prefix of the saves made, as if the game had run slower.
    void holdNewDocuments() { holding_ = true; }
    // Saves from now on are written at once (the held ones first); those held so far wait.
    void stopHolding() { holding_ = false; }
    // Writes the held saves in order and holds no more.
    void writeHeld();

    // Told the name of each document that cannot be read.
    void setOnUnreadable(std::function<void(const std::string&)> fn) {
        onUnreadable_ = std::move(fn);
    }
    // Told when a save fails, once until some save succeeds again.
    void setOnSaveFailing(std::function<void()> fn) { onSaveFailing_ = std::move(fn); }
    // Tries again the failed saves due at nowMs (milliseconds of the engine clock); every one of
    // them when `all`, as at quit.
    void retryPending(double nowMs, bool all = false);
    bool hasPending() const { return !pending_.empty(); }

    // The companion's name: "__" before the file name, in the same directory.
    static std::string companionName(const std::string& name);
    // The digest text stored in a companion for a document text.
    static std::string digestOf(const std::string& text);

  private:
    // The files of one document: the pair, the spare pair and the new document of a save without
    // a digest while it renames.
    enum File { kDoc, kSum, kSpareDoc, kSpareSum, kNewDoc, kFileCount };
    using Names = std::array<std::string, kFileCount>;

    using Key = std::pair<eng::Area, std::string>;
    struct Pending {
        std::string text;
        bool skipDigest;
        int attempts = 0;
        double dueMs = -1;  // before any time: the next retry call
    };
    // The files of one load as they are read.
    struct Seen {
        std::array<std::optional<std::string>, kFileCount> text;
        std::array<bool, kFileCount> read{};
        bool failed = false;   // an I/O error, after the retries
        bool present = false;  // some file of the document exists
    };

    struct Held {
        Key key;
        std::string text;
        bool skipDigest;
    };

    eng::Storage& storage_;
    Log log_;
    bool holding_ = false;
    std::vector<Held> held_;
    // Documents a load of this run found absent and no save has written since.
    std::set<Key> absent_;
    // The text of each document with its digest as this run last loaded or wrote it.
    std::map<Key, std::string> onDisk_;
    std::function<void(const std::string&)> onUnreadable_;
    std::function<void()> onSaveFailing_;
    std::set<Key> unreadable_, refusalLogged_;
    std::map<Key, Pending> pending_;
    bool toldOfFailure_ = false;

    // Nullopt for a name the store must not use, with a log line.
    std::optional<Names> namesFor(const std::string& name, const char* action);
    void writeHeldSaves();
    // Writes the text; a failure is kept for a retry and may tell the player.
    bool store(const Key& key, std::string text, bool skipDigest);
    bool saveDocumentOnly(const std::string& text, const Names& names, eng::Area area);
    bool savePair(const std::string& text, const Names& names, eng::Area area);
    // Puts the file `from` in place of `to`: an exchange keeps the old file as the spare, a rename
    // stands in where the file system cannot exchange.
    enum class Placed { kNo, kExchanged, kRenamed };
    Placed putInPlace(eng::Area area, const std::string& from, const std::string& to);
    bool failSave(const Names& names, eng::Area area, const std::string& why,
                  std::initializer_list<File> leftovers);
    std::optional<eng::Json> decode(const std::string& text, const std::string& name);
    // A file of the document, read when first needed; a planted thing is moved aside.
    const std::optional<std::string>& file(Seen& seen, const Names& names, eng::Area area, File f);
    LoadResult loadPair(const Names& names, eng::Area area);
    LoadResult loadDocumentOnly(const Names& names, eng::Area area);
    // What a load that found no trusted record says, the damaged document moved aside.
    LoadResult untrusted(Seen& seen, const Names& names, eng::Area area);
    void moveAside(const Names& names, eng::Area area, File f);
    // Moves aside those of the files that are not regular files of ours; true when any was.
    bool moveAsideUnsafe(const Names& names, eng::Area area, std::initializer_list<File> files);
    void makeReadOnly(const Key& key);
    // Makes the chosen pair the current one and removes a leftover new document.
    void finish(const Names& names, eng::Area area, File doc, File sum);
};

}  // namespace game
