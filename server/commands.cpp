/*
 * Answers the game's commands: handle finds the name in a table, checks the HTTP method and runs
 * the matching handler. A handler reads its form through Fields, which remembers the first error,
 * and tests for it once before storing anything or building a reply. A form refused there
 * therefore leaves no data behind, though handle has already counted the call. JSON replies carry
 * status 0 for success and 1 for a refusal; the settings call sends the file's own text instead.
 */
#include "commands.hpp"

#include "json_file.hpp"

#include <charconv>
#include <iostream>

namespace srv {
namespace {

using nlohmann::json;

constexpr const char* kGame = "vek";
constexpr int kStatusOk = 0;
constexpr int kStatusBadRequest = 1;

// The limit of 18 digits keeps the largest value, 999999999999999999, below the long long maximum
// of about 9.2 * 10^18, so count cannot overflow. Empty text, signs and spaces are refused.
bool allDigits(const std::string& text) {
    if (text.empty() || text.size() > 18) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Reads the fields a command needs; the first missing or malformed one becomes the error.
class Fields {
  public:
    // Only a reference to the form is kept, so the form must outlive this reader. A broken escape
    // is recorded before any field is read and so wins over later errors.
    explicit Fields(const Form& form) : form_(form) {
        if (!form.wellFormed()) error_ = "a field has a broken %-escape";
    }

    std::string text(const char* name) {
        const std::string* value = form_.find(name);
        // A field sent empty counts as missing. The caller gets an empty string in both cases and
        // may read on, as the error waits for ok().
        if (!value || value->empty()) fail(std::string("missing ") + name);
        return value ? *value : std::string();
    }

    std::string digits(const char* name) {
        const std::string value = text(name);
        if (ok() && !allDigits(value)) fail(std::string(name) + " must be decimal digits");
        // Returned as text, so an id keeps its leading zeros: 007 stays 007 here, while count
        // makes it 7.
        return value;
    }

    long long count(const char* name) {
        const std::string value = digits(name);
        long long number = 0;
        // By now the text is 1 to 18 digits, so the conversion cannot fail. After any earlier
        // error it is skipped and the result is 0.
        if (ok()) std::from_chars(value.data(), value.data() + value.size(), number);
        return number;
    }

    bool has(const char* name) const { return form_.find(name) != nullptr; }

    void expect(const char* name, const char* wanted) {
        const std::string value = text(name);
        // If the field was missing, text has already recorded that and the comparison is skipped.
        // A game field of abc gives "game must be vek, not abc".
        if (ok() && value != wanted) {
            fail(std::string(name) + " must be " + wanted + ", not " + value);
        }
    }

    // A field that may be left out but, when sent, must be one of "true" or "false".
    bool flag(const char* name) {
        const std::string* value = form_.find(name);
        // An absent field reads as false, but one sent empty is an error.
        if (value && *value != "true" && *value != "false") {
            fail(std::string(name) + " must be true or false");
        }
        return value && *value == "true";
    }

    bool ok() const { return error_.empty(); }
    Answer refusal() const {
        return jsonAnswer(400, {{"status", kStatusBadRequest}, {"error", error_}});
    }

  private:
    void fail(const std::string& why) {
        // Later errors are dropped, so the refusal names the earliest problem in reading order;
        // reordering a handler's reads can change the message.
        if (error_.empty()) error_ = why;
    }

    const Form& form_;
    std::string error_;
};

// The Facebook fields that the game adds to a command for a logged-in player.
json facebookProfile(const Form& form) {
    json profile = json::object();
    const std::pair<const char*, const char*> names[] = {{"faid", "app_id"},
                                                         {"fn", "name"},
                                                         {"fun", "username"},
                                                         {"floc", "locale"},
                                                         {"fgen", "gender"}};
    for (const auto& [field, key] : names) {
        // A field that was not sent leaves its key out of the profile.
        if (const std::string* value = form.find(field)) profile[key] = *value;
    }
    // Records only whether a token came, not its text.
    profile["has_token"] = form.find("ftok") != nullptr;
    return profile;
}

json ok(json fields = json::object()) {
    // Set after the caller's fields, so it replaces any status among them.
    fields["status"] = kStatusOk;
    return fields;
}

struct CommandRoute {
    const char* name;
    bool get;
    // The second argument is the site base. Only getAppRequests uses it; the other handlers accept
    // it to fit this one pointer type.
    Answer (Commands::*run)(const Form&, const std::string&);
};

}  // namespace

Answer jsonAnswer(int http, const json& body) {
    Answer answer;
    answer.http = http;
    // Error messages can quote what the client sent. With replace, bytes that are not valid UTF-8
    // become the replacement character, where the default handler would throw.
    answer.body = body.dump(-1, ' ', false, json::error_handler_t::replace);
    return answer;
}

Commands::Commands(std::string settingsPath, const Social& social, GameState& state)
    : settingsPath_(std::move(settingsPath)), social_(social), state_(state) {}

Answer Commands::handle(const std::string& command, bool sentWithGet, const Form& fields,
                        const std::string& siteBase) {
    static const CommandRoute routes[] = {
        {"Games_GetSettings2", true, &Commands::getSettings},
        {"Games_ReportScore", false, &Commands::reportScore},
        {"Games_ReportLTV", false, &Commands::reportLtv},
        {"Games_NewUser", false, &Commands::newUser},
        {"Games_GetFriends", false, &Commands::getFriends},
        {"Games_GetAppRequests", false, &Commands::getAppRequests},
    };
    for (const CommandRoute& route : routes) {
        if (command != route.name) continue;
        // Games_ReportScore sent with GET, for example, gets 405 and a hint to POST to /es/s/CP.
        // It returns before countCommand, so such a call is not counted.
        if (route.get != sentWithGet) {
            const std::string how = route.get ? "GET to /es/s/Ctrl" : "POST to /es/s/CP";
            return jsonAnswer(
                405, {{"status", kStatusBadRequest}, {"error", command + " is sent with " + how}});
        }
        state_.countCommand(command);
        return (this->*route.run)(fields, siteBase);
    }
    const std::string why = command.empty() ? "missing Command" : "unknown command " + command;
    // No command at all is a malformed request, 400; a name that is not in the table is 404.
    return jsonAnswer(command.empty() ? 400 : 404, {{"status", kStatusBadRequest}, {"error", why}});
}

Answer Commands::getSettings(const Form& form, const std::string&) {
    Fields fields(form);
    fields.expect("game", kGame);
    if (!fields.ok()) return fields.refusal();
    // Read on every call, so a test may change the file while the server runs.
    JsonFile settings;
    std::string error;
    if (!loadJsonObject(settingsPath_, settings, error)) {
        std::cerr << "glimmerlo-server: settings answered with 500: " << error << std::endl;
        // This failure is plain text, not JSON, and has no status field.
        return {500, "text/plain; charset=utf-8", "settings file unusable: " + error + "\n", ""};
    }
    // The loaded text goes out as it stands, without being parsed and dumped again, so no status
    // is added.
    return {200, "application/json", settings.text, ""};
}

Answer Commands::reportScore(const Form& form, const std::string&) {
    Fields fields(form);
    // Braced lists are evaluated left to right, so a form lacking both faid and name is refused
    // for faid. After an error the object may hold blanks and zeros, and the check below discards
    // it.
    json score = {{"faid", fields.digits("faid")},
                  {"fid", fields.digits("fid")},
                  {"name", fields.text("name")},
                  {"image", fields.text("image")},
                  {"coins", fields.count("coins")}};
    if (!fields.ok()) return fields.refusal();
    state_.addScore(std::move(score));
    return jsonAnswer(200, ok());
}

Answer Commands::reportLtv(const Form& form, const std::string&) {
    Fields fields(form);
    fields.expect("game", kGame);
    json report = json::object();
    for (const char* counter : {"numSessions", "numAdsViewed", "numAdsClicked", "gamesPlayed"}) {
        report[counter] = fields.count(counter);
    }
    // Optional, but checked when sent: an absent custom1 leaves the key out, while an empty one is
    // refused as missing.
    if (fields.has("custom1")) report["custom1"] = fields.count("custom1");
    report["faid"] = fields.digits("faid");
    if (fields.has("fid")) report["fid"] = fields.digits("fid");
    if (!fields.ok()) return fields.refusal();
    state_.addLtvReport(std::move(report));
    return jsonAnswer(200, ok());
}

Answer Commands::newUser(const Form& form, const std::string&) {
    Fields fields(form);
    // Called only for its check; facebookProfile copies the value from the form as app_id.
    fields.digits("faid");
    const std::string fid = fields.digits("fid");
    if (!fields.ok()) return fields.refusal();
    json profile = facebookProfile(form);
    const std::string* token = form.find("ftok");
    // False both when no token was sent and when state_ does not know it.
    profile["token_issued_here"] = token && state_.knowsToken(*token);
    state_.addUser(fid, std::move(profile));
    return jsonAnswer(200, ok({{"friends_with_app", social_.friendsWithApp()}}));
}

Answer Commands::getFriends(const Form& form, const std::string&) {
    Fields fields(form);
    fields.expect("game", kGame);
    // These reads only validate: their results are dropped and nothing from the form reaches
    // social_.
    fields.digits("faid");
    fields.digits("fid");
    fields.flag("getTopFriends");
    fields.flag("forceFBV2");
    if (!fields.ok()) return fields.refusal();
    return jsonAnswer(200, ok({{"friends", social_.friends()},
                               {"invitable_friends", social_.invitableFriends()}}));
}

Answer Commands::getAppRequests(const Form& form, const std::string& siteBase) {
    Fields fields(form);
    fields.flag("delete");
    const bool includeFakes = fields.flag("includeFakes");
    fields.digits("faid");
    fields.digits("fid");
    if (!fields.ok()) return fields.refusal();
    // Gives siteBase followed by /vek/friend.png; the slash is added here, so siteBase should not
    // end with one.
    const std::string pictureUrl = siteBase + "/" + kGame + "/friend.png";
    return jsonAnswer(200, ok({{"apprequests", social_.appRequests(includeFakes, pictureUrl,
                                                                   state_.deletedRequests())}}));
}

}  // namespace srv
