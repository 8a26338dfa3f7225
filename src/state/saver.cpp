#include "state/saver.hpp"

#include <algorithm>
#include <vector>

#include "engine/console.hpp"
#include "engine/md5.hpp"

namespace game {

namespace {

// Mixed into every digest, so a document edited by hand with a fresh plain MD5 is still refused.
constexpr const char* kDigestPrefix = "gL7";
constexpr const char* kDigestSuffix = "m0!";

// The store's own files start with "__"; the spare pair and the new document start with "____",
// which no companion of a document can (a document's name never starts with "__").
constexpr const char* kCompanion = "__";
constexpr const char* kSpare = "____prev_";
constexpr const char* kNew = "____new_";

std::string withPrefix(const std::string& name, const std::string& prefix) {
    size_t slash = name.rfind('/');
    size_t at = slash == std::string::npos ? 0 : slash + 1;
    return name.substr(0, at) + prefix + name.substr(at);
}

bool isStoreName(const std::string& name) {
    size_t slash = name.rfind('/');
    return name.compare(slash == std::string::npos ? 0 : slash + 1, 2, kCompanion) == 0;
}

}  // namespace

Saver::Saver(eng::Storage& storage, Log log) : storage_(storage), log_(std::move(log)) {
    if (!log_) log_ = eng::consoleLine;
}

std::string Saver::companionName(const std::string& name) {
    return withPrefix(name, kCompanion);
}

std::string Saver::digestOf(const std::string& text) {
    return eng::md5Hex(kDigestPrefix + text + kDigestSuffix);
}

std::optional<Saver::Names> Saver::namesFor(const std::string& name, const char* action) {
    if (!eng::Storage::validName(name) || isStoreName(name)) {
        log_(std::string("saver: cannot ") + action + " \"" + name + "\": not a document name");
        return std::nullopt;
    }
    std::string sum = companionName(name);
    return Names{name, sum, withPrefix(name, kSpare), withPrefix(sum, kSpare),
                 withPrefix(name, kNew)};
}

bool Saver::save(const eng::Json& record, const std::string& name, bool skipDigest,
                 eng::Area area) {
    auto names = namesFor(name, "save");
    if (!names) return false;
    const Key key{area, name};
    if (!unreadable_.empty()) {
        if (refusalLogged_.insert(key).second)
            log_("saver: " + unreadable_.begin()->second + " could not be read; " + name +
                 " is not saved during this run");
        return false;
    }
    // A record that load would refuse is not written: it would reset its owner next start. The
    // depth is counted on the record, which is cheaper than on its text and gives the same count.
    if (eng::jsonDepth(record) > eng::kJsonMaxDepth)
        return failSave(*names, area, "too deeply nested", {});
    std::string text = eng::dumpJson(record);
    if (text.size() > eng::kJsonMaxBytes) return failSave(*names, area, "too large", {});
    // The disk holds it already (a start's save of what it loaded): nothing to sync.
    if (auto known = onDisk_.find(key);
        known != onDisk_.end() && !skipDigest && known->second == text && !pending_.count(key))
        return true;
    if (holding_ && absent_.count(key)) {
        held_.push_back({key, std::move(text), skipDigest});
        return true;
    }
    writeHeldSaves();
    return store(key, std::move(text), skipDigest);
}

void Saver::writeHeld() {
    writeHeldSaves();
    holding_ = false;
}

void Saver::writeHeldSaves() {
    std::vector<Held> held;
    held.swap(held_);
    for (Held& h : held) store(h.key, std::move(h.text), h.skipDigest);
}

bool Saver::store(const Key& key, std::string text, bool skipDigest) {
    absent_.erase(key);
    Names n = *namesFor(key.second, "save");
    bool saved = skipDigest ? saveDocumentOnly(text, n, key.first) : savePair(text, n, key.first);
    onDisk_.erase(key);
    if (saved && !skipDigest) onDisk_[key] = text;
    if (saved) {
        pending_.erase(key);
        toldOfFailure_ = false;
        return true;
    }
    Pending& pending = pending_[key];
    pending.text = std::move(text);
    pending.skipDigest = skipDigest;
    if (!toldOfFailure_ && onSaveFailing_) onSaveFailing_();
    toldOfFailure_ = true;
    return false;
}

void Saver::retryPending(double nowMs, bool all) {
    std::vector<Key> due;
    for (const auto& [key, pending] : pending_)
        if (all || pending.dueMs <= nowMs) due.push_back(key);
    for (const Key& key : due) {
        // store() keeps the text again when the try fails.
        Pending pending = std::move(pending_.at(key));
        if (store(key, std::move(pending.text), pending.skipDigest)) continue;
        // 1 s, 2 s, 4 s, ... between the tries, no more than kRetryMaxMs.
        Pending& kept = pending_.at(key);
        kept.attempts = pending.attempts + 1;
        double wait = kRetryFirstMs;
        for (int i = 1; i < kept.attempts && wait < kRetryMaxMs; ++i) wait *= 2;
        kept.dueMs = nowMs + std::min(wait, kRetryMaxMs);
    }
}

bool Saver::saveDocumentOnly(const std::string& text, const Names& n, eng::Area area) {
    if (!storage_.writeSynced(area, n[kNewDoc], text) ||
        !storage_.rename(area, n[kNewDoc], n[kDoc]))
        return failSave(n, area, storage_.lastError(), {kNewDoc});
    if (!storage_.syncDirectoryOf(area, n[kDoc])) {
        log_("saver: saved " + n[kDoc] + " but it may not survive a power loss (" +
             storage_.lastError() + ")");
        return false;
    }
    return true;
}

bool Saver::savePair(const std::string& text, const Names& n, eng::Area area) {
    std::string digest = digestOf(text);
    if (digest.empty()) return failSave(n, area, "no digest", {});
    auto writeSpare = [&] {
        return storage_.writeSynced(area, {{n[kSpareDoc], text}, {n[kSpareSum], digest}});
    };
    // Something planted under a spare name refuses the write: it goes aside, and the write again.
    if (!writeSpare() && !(moveAsideUnsafe(n, area, {kSpareDoc, kSpareSum}) && writeSpare()))
        return failSave(n, area, storage_.lastError(), {kSpareDoc, kSpareSum});
    Placed doc = putInPlace(area, n[kSpareDoc], n[kDoc]);
    if (doc == Placed::kNo) return failSave(n, area, storage_.lastError(), {kSpareDoc, kSpareSum});
    if (putInPlace(area, n[kSpareSum], n[kSum]) == Placed::kNo) {
        std::string why = storage_.lastError();
        if (doc == Placed::kExchanged && storage_.exchange(area, n[kSpareDoc], n[kDoc]))
            return failSave(n, area, why, {});
        // The old document is gone: the new pair stays split and the next load completes it.
        log_("saver: " + n[kDoc] + " is saved but its digest is still pending (" + why + ")");
        return false;
    }
    if (!storage_.syncDirectoryOf(area, n[kDoc])) {
        log_("saver: saved " + n[kDoc] + " but it may not survive a power loss (" +
             storage_.lastError() + ")");
        return false;
    }
    return true;
}

Saver::Placed Saver::putInPlace(eng::Area area, const std::string& from, const std::string& to) {
    if (storage_.exchange(area, from, to)) return Placed::kExchanged;
    return storage_.rename(area, from, to) ? Placed::kRenamed : Placed::kNo;
}

bool Saver::failSave(const Names& n, eng::Area area, const std::string& why,
                     std::initializer_list<File> leftovers) {
    log_("saver: could not save " + n[kDoc] + " (" + why + "); the previous copy stays");
    for (File f : leftovers) {
        if (!storage_.remove(area, n[f])) log_("saver: " + storage_.lastError());
    }
    return false;
}

std::optional<eng::Json> Saver::load(const std::string& name, bool skipDigest, eng::Area area) {
    return loadChecked(name, skipDigest, area).record;
}

LoadResult Saver::loadChecked(const std::string& name, bool skipDigest, eng::Area area) {
    auto names = namesFor(name, "load");
    if (!names) return {};
    const Key key{area, name};
    if (std::any_of(held_.begin(), held_.end(), [&](const Held& h) { return h.key == key; }))
        writeHeldSaves();
    LoadResult result = skipDigest ? loadDocumentOnly(*names, area) : loadPair(*names, area);
    if (result.outcome == LoadOutcome::kAbsent) absent_.insert(key);
    if (result.outcome == LoadOutcome::kLoaded && !skipDigest)
        onDisk_[key] = eng::dumpJson(*result.record);
    if (result.outcome == LoadOutcome::kUnreadable) makeReadOnly(key);
    return result;
}

const std::optional<std::string>& Saver::file(Seen& seen, const Names& n, eng::Area area, File f) {
    if (seen.read[f]) return seen.text[f];
    seen.read[f] = true;
    eng::ReadResult got = storage_.readFile(area, n[f]);
    for (int i = 1; i < kReadAttempts && got.status == eng::ReadResult::Status::kFailed; ++i)
        got = storage_.readFile(area, n[f]);
    switch (got.status) {
        case eng::ReadResult::Status::kLoaded:
            seen.present = true;
            seen.text[f] = std::move(got.text);
            break;
        case eng::ReadResult::Status::kAbsent:
            break;
        case eng::ReadResult::Status::kUnsafe:
            seen.present = true;
            log_("saver: " + n[f] + " is not a file of ours (" + got.reason + ")");
            moveAside(n, area, f);
            break;
        case eng::ReadResult::Status::kFailed:
            seen.failed = true;
            log_("saver: cannot read " + n[f] + " (" + got.reason + ")");
            break;
    }
    return seen.text[f];
}

LoadResult Saver::loadPair(const Names& n, eng::Area area) {
    // Each file is read when a candidate first needs it: the spare files only after a cut save
    // or a damaged document.
    Seen seen;
    // The current pair, the pairs a save cut short between its two exchanges can leave, and the
    // save before.
    static constexpr std::pair<File, File> kCandidates[] = {
        {kDoc, kSum}, {kDoc, kSpareSum}, {kSpareDoc, kSum}, {kSpareDoc, kSpareSum}};
    for (auto [doc, sum] : kCandidates) {
        const auto& text = file(seen, n, area, doc);
        if (!text) continue;
        const auto& digest = file(seen, n, area, sum);
        if (!digest || digestOf(*text) != *digest) continue;
        auto value = decode(*text, n[kDoc]);
        if (!value) continue;
        // After a read error the current file may be newer and good: nothing is moved.
        if (seen.failed) return {LoadOutcome::kUnreadable, std::move(value)};
        if (doc == kSpareDoc && sum == kSpareSum) {
            if (seen.text[kDoc]) moveAside(n, area, kDoc);
            log_("saver: " + n[kDoc] + " is not trusted; the save before it is loaded");
            if (putInPlace(area, n[kSpareDoc], n[kDoc]) == Placed::kNo ||
                putInPlace(area, n[kSpareSum], n[kSum]) == Placed::kNo ||
                !storage_.syncDirectoryOf(area, n[kDoc]))
                log_("saver: " + storage_.lastError());
        } else {
            finish(n, area, doc, sum);
        }
        return {LoadOutcome::kLoaded, std::move(value)};
    }
    return untrusted(seen, n, area);
}

LoadResult Saver::loadDocumentOnly(const Names& n, eng::Area area) {
    Seen seen;
    if (const auto& text = file(seen, n, area, kDoc)) {
        if (auto value = decode(*text, n[kDoc])) return {LoadOutcome::kLoaded, std::move(value)};
    }
    return untrusted(seen, n, area);
}

LoadResult Saver::untrusted(Seen& seen, const Names& n, eng::Area area) {
    for (File f : {kDoc, kSum, kSpareDoc, kSpareSum}) file(seen, n, area, f);
    if (seen.failed) return {LoadOutcome::kUnreadable, std::nullopt};
    if (!seen.present) return {LoadOutcome::kAbsent, std::nullopt};
    if (seen.text[kDoc]) moveAside(n, area, kDoc);
    return {LoadOutcome::kDamaged, std::nullopt};
}

void Saver::moveAside(const Names& n, eng::Area area, File f) {
    std::string aside = storage_.moveAside(area, n[f], ".untrusted");
    if (aside.empty())
        log_("saver: " + storage_.lastError());
    else
        log_("saver: " + n[f] + " was not trusted; kept as " + aside);
}

bool Saver::moveAsideUnsafe(const Names& n, eng::Area area, std::initializer_list<File> files) {
    bool moved = false;
    for (File f : files) {
        if (storage_.readFile(area, n[f]).status != eng::ReadResult::Status::kUnsafe) continue;
        moveAside(n, area, f);
        moved = true;
    }
    return moved;
}

void Saver::makeReadOnly(const Key& key) {
    // Saves made before it are written as they would have been.
    writeHeldSaves();
    if (!unreadable_.insert(key).second) return;
    // A save still waiting to be retried is dropped with the rest.
    pending_.clear();
    if (onUnreadable_) onUnreadable_(key.second);
}

std::optional<eng::Json> Saver::decode(const std::string& text, const std::string& name) {
    auto value = eng::parseJson(text);
    if (!value) log_("saver: " + name + " does not decode; not loaded");
    return value;
}

void Saver::finish(const Names& n, eng::Area area, File doc, File sum) {
    // A candidate has at most one of its files under the spare name.
    auto [from, to] = doc != kDoc ? std::pair{doc, kDoc} : std::pair{sum, kSum};
    if (from != to && putInPlace(area, n[from], n[to]) == Placed::kNo)
        log_("saver: could not finish saving " + n[kDoc] + ": " + storage_.lastError());
    else if (from != to && !storage_.syncDirectoryOf(area, n[kDoc]))
        log_("saver: " + storage_.lastError());
    // A save without a digest cut short before its rename.
    if (!storage_.remove(area, n[kNewDoc])) log_("saver: " + storage_.lastError());
}

}  // namespace game
