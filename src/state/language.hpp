// The device language at install, and the translation table, refreshed from the web site.
#pragma once

#include <optional>
#include <string>

#include "engine/json.hpp"
#include "setup/config.hpp"

namespace game {

class Log;
class Saver;
class SmartFileLoader;

class Language {
  public:
    static constexpr const char* kTableFile = "language.jsp";
    static constexpr int64_t kTableTtlSeconds = 7200;

    // Records the install language and starts init().
    Language(Saver& saver, SmartFileLoader& loader, Log& log, const Config& config);

    std::string getLanguageWhenInstalled() const;
    std::string getLastLanguage() const;

    // The translation of text into the language (the device's by default); the English entry when
    // that language is missing; the text itself when there is no entry at all.
    std::string get(const std::string& text) const;
    std::string get(const std::string& text, const std::string& code) const;

    // The table from resources, then the documents copy, then the web site's copy when it comes.
    void init();

    // Nothing until a copy has decoded.
    const std::optional<eng::Json>& table() const { return t_; }

  private:
    SmartFileLoader& loader_;
    Log& log_;
    const Config& config_;
    eng::Json savedData_;
    std::optional<eng::Json> t_;

    // Replaces the table when the text decodes to a record; says whether it did.
    bool useTable(const std::optional<std::string>& text);
};

}  // namespace game
