#include "state/saver.hpp"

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

bool Saver::Save(const eng::Json& record, const std::string& name, bool skipDigest,
                 eng::Area area) {
    auto names = namesFor(name, "save");
    if (!names) return false;
    // A record that Load would refuse is not written: it would reset its owner next start. The
    // depth is counted on the record, which is cheaper than on its text and gives the same count.
    if (eng::jsonDepth(record) > eng::kJsonMaxDepth)
        return failSave(*names, area, "too deeply nested", {});
    std::string text = eng::dumpJson(record);
    if (text.size() > eng::kJsonMaxBytes) return failSave(*names, area, "too large", {});
    return skipDigest ? saveDocumentOnly(text, *names, area) : savePair(text, *names, area);
}

bool Saver::saveDocumentOnly(const std::string& text, const Names& n, eng::Area area) {
    if (!storage_.writeSynced(area, n[NewDoc], text) || !storage_.rename(area, n[NewDoc], n[Doc]))
        return failSave(n, area, storage_.lastError(), {NewDoc});
    if (!storage_.syncDirectoryOf(area, n[Doc])) {
        log_("saver: saved " + n[Doc] + " but it may not survive a power loss (" +
             storage_.lastError() + ")");
        return false;
    }
    return true;
}

bool Saver::savePair(const std::string& text, const Names& n, eng::Area area) {
    std::string digest = digestOf(text);
    if (digest.empty()) return failSave(n, area, "no digest", {});
    if (!storage_.writeSynced(area, {{n[SpareDoc], text}, {n[SpareSum], digest}}))
        return failSave(n, area, storage_.lastError(), {SpareDoc, SpareSum});
    Placed doc = putInPlace(area, n[SpareDoc], n[Doc]);
    if (doc == Placed::No) return failSave(n, area, storage_.lastError(), {SpareDoc, SpareSum});
    if (putInPlace(area, n[SpareSum], n[Sum]) == Placed::No) {
        std::string why = storage_.lastError();
        if (doc == Placed::Exchanged && storage_.exchange(area, n[SpareDoc], n[Doc]))
            return failSave(n, area, why, {});
        // The old document is gone: the new pair stays split and the next Load completes it.
        log_("saver: " + n[Doc] + " is saved but its digest is still pending (" + why + ")");
        return false;
    }
    if (!storage_.syncDirectoryOf(area, n[Doc])) {
        log_("saver: saved " + n[Doc] + " but it may not survive a power loss (" +
             storage_.lastError() + ")");
        return false;
    }
    return true;
}

Saver::Placed Saver::putInPlace(eng::Area area, const std::string& from, const std::string& to) {
    if (storage_.exchange(area, from, to)) return Placed::Exchanged;
    return storage_.rename(area, from, to) ? Placed::Renamed : Placed::No;
}

bool Saver::failSave(const Names& n, eng::Area area, const std::string& why,
                     std::initializer_list<File> leftovers) {
    log_("saver: could not save " + n[Doc] + " (" + why + "); the previous copy stays");
    for (File f : leftovers) {
        if (!storage_.remove(area, n[f])) log_("saver: " + storage_.lastError());
    }
    return false;
}

std::optional<eng::Json> Saver::Load(const std::string& name, bool skipDigest, eng::Area area) {
    auto names = namesFor(name, "load");
    if (!names) return std::nullopt;
    const Names& n = *names;
    if (skipDigest) {
        auto text = storage_.read(area, n[Doc]);
        return text ? decode(*text, n[Doc]) : std::nullopt;
    }
    // Each file is read when a candidate first needs it: the spare pair only after a cut save.
    std::array<std::optional<std::string>, FileCount> files;
    std::array<bool, FileCount> read{};
    auto file = [&](File f) -> const std::optional<std::string>& {
        if (!read[f]) files[f] = storage_.read(area, n[f]);
        read[f] = true;
        return files[f];
    };
    // The current pair, then the pairs a save cut short between its two exchanges can leave.
    static constexpr std::pair<File, File> kCandidates[] = {
        {Doc, Sum}, {Doc, SpareSum}, {SpareDoc, Sum}};
    for (auto [doc, sum] : kCandidates) {
        if (!file(doc) || !file(sum) || digestOf(*file(doc)) != *file(sum)) continue;
        auto value = decode(*file(doc), n[Doc]);
        if (value) finish(n, area, doc, sum);
        return value;
    }
    if (file(Doc)) log_("saver: " + n[Doc] + " does not match its digest; not loaded");
    return std::nullopt;
}

std::optional<eng::Json> Saver::decode(const std::string& text, const std::string& name) {
    auto value = eng::parseJson(text);
    if (!value) log_("saver: " + name + " does not decode; not loaded");
    return value;
}

void Saver::finish(const Names& n, eng::Area area, File doc, File sum) {
    // A candidate has at most one of its files under the spare name.
    auto [from, to] = doc != Doc ? std::pair{doc, Doc} : std::pair{sum, Sum};
    if (from != to && putInPlace(area, n[from], n[to]) == Placed::No)
        log_("saver: could not finish saving " + n[Doc] + ": " + storage_.lastError());
    else if (from != to && !storage_.syncDirectoryOf(area, n[Doc]))
        log_("saver: " + storage_.lastError());
    // A save without a digest cut short before its rename.
    if (!storage_.remove(area, n[NewDoc])) log_("saver: " + storage_.lastError());
}

}  // namespace game
