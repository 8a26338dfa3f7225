/*
 * Looks up translated texts in a table that can be replaced while the game runs. The constructor
 * first settles the saved language record, then init() tries up to three copies of the table, each
 * good one replacing the last. Lookups read whichever table is current and fall back to the text
 * itself.
 */
#include "state/language.hpp"

#include "engine/json.hpp"
#include "state/saver.hpp"
#include "state/smart_file_loader.hpp"
#include "toolkit/log.hpp"

namespace game {

namespace {

constexpr const char* kDocument = "language.txt";

}  // namespace

Language::Language(Saver& saver, SmartFileLoader& loader, Log& log, const Config& config)
    : loader_(loader), log_(log), config_(config) {
    std::optional<eng::Json> loaded = saver.load(kDocument);
    savedData_ = loaded && loaded->is_object() ? *loaded : eng::Json::object();
    // Fills only a missing or non-string field, so the install language survives a later change of
    // the device language.
    for (const char* field : {"languageWhenInstalled", "lastLanguage"})
        if (!eng::getString(savedData_, field)) savedData_[field] = config_.device.language;
    saver.save(savedData_, kDocument);
    init();
}

std::string Language::getLanguageWhenInstalled() const {
    return eng::getString(savedData_, "languageWhenInstalled").value_or("");
}

std::string Language::getLastLanguage() const {
    return eng::getString(savedData_, "lastLanguage").value_or("");
}

std::string Language::get(const std::string& text) const {
    return get(text, config_.device.language);
}

std::string Language::get(const std::string& text, const std::string& code) const {
    if (!t_) return text;
    const eng::Json* entry = eng::getField(*t_, text);
    if (!entry) return text;
    if (std::optional<std::string> translation = eng::getString(*entry, code)) return *translation;
    // With an entry holding "en" and "de", asking for "fr" gives the "en" text; without "en" it
    // gives the key itself.
    return eng::getString(*entry, "en").value_or(text);
}

bool Language::useTable(const std::optional<std::string>& text) {
    if (!text) return false;
    std::optional<eng::Json> table = eng::parseJson(*text);
    if (!table || !table->is_object()) return false;
    // Reached only once the text has decoded to an object, so a broken copy leaves the earlier
    // table in use.
    t_ = std::move(*table);
    return true;
}

void Language::init() {
    SmartFileLoader& loader = loader_;
    useTable(loader.loadFileLocal(kTableFile));
    useTable(loader.loadFileFromDiskOrLocal(kTableFile, false));
    loader.loadFromServer(
        kTableFile, kTableTtlSeconds, std::nullopt,
        [this](std::optional<std::string> content, SmartFileLoader::Source source) {
            // Copies from any other source are ignored here.
            if (source != SmartFileLoader::Source::kServer || !content) return;
            if (useTable(content)) return;
            LogOptions options;
            options.time = 20000;
            options.fontSize = 11;
            log_.show("language.jsp from server is broken", options);
        });
}

}  // namespace game
