#include "state/bsi.hpp"

#include "engine/json.hpp"
#include "setup/globals.hpp"
#include "state/saver.hpp"

namespace game {

namespace {

constexpr const char* kDocument = "bsi.txt";
// Whole seconds and counters stay exact in a double, which is how any JSON reader may hold them.
constexpr int64_t kMaxWhole = (int64_t{1} << 53) - 1;

std::optional<int64_t> wholeField(const eng::Json& record, const char* key) {
    return eng::getInt(record, key, 0, kMaxWhole);
}

// A field that is missing, or of a type no version of the game wrote, takes its default.
void fillMissing(eng::Json& record, const char* key, int64_t value) {
    if (!wholeField(record, key)) record[key] = value;
}

}  // namespace

Bsi::Bsi(Saver& saver, const eng::Clock& clock) {
    std::optional<eng::Json> loaded = saver.load(kDocument);
    savedData_ = loaded && loaded->is_object() ? *loaded : eng::Json::object();

    const int64_t now = clock.wallSeconds();
    fillMissing(savedData_, "firstTimeUse", now);
    fillMissing(savedData_, "sessionNumber", 0);
    fillMissing(savedData_, "versionWhenInstalled", kAppVersion);

    timeSinceLastUse_ = now - wholeField(savedData_, "timeOfLastUse").value_or(0);
    versionLastRun_ = wholeField(savedData_, "versionLastRun").value_or(0);
    timeOfThisSessionStartup_ = now;

    savedData_["sessionNumber"] = getSessionNumber() + 1;
    savedData_["timeOfLastUse"] = now;
    savedData_["versionLastRun"] = kAppVersion;
    saver.save(savedData_, kDocument);
}

int64_t Bsi::getVersionWhenInstalled() const {
    return wholeField(savedData_, "versionWhenInstalled").value_or(kAppVersion);
}

int64_t Bsi::getFirstTimeUse() const {
    return wholeField(savedData_, "firstTimeUse").value_or(0);
}

int64_t Bsi::getSessionNumber() const {
    return wholeField(savedData_, "sessionNumber").value_or(0);
}

}  // namespace game
