/*
 * Turns one line of text into a checked AutomationCommand or an error text for the script.
 * parseAutomationCommand looks up the command's name and sets its kind, then parseFields picks the
 * check for that kind's fields. The helpers return an empty string for success, and their result
 * becomes ParsedCommand::error.
 */
#include "startup/automation_command.hpp"

#include <map>

#include "engine/json.hpp"

namespace game {

namespace {

using Kind = AutomationCommand::Kind;

// An hour of virtual time per command keeps a mistyped number from hanging the session.
constexpr double kMaxAdvanceMs = 3600 * 1000.0;
// Touches may land in the letterbox margins, but not absurdly far away.
constexpr double kMaxCoordinate = 10000;
// More notches than a wheel turns in one report.
constexpr double kMaxNotches = 100;

std::string parseTouch(const eng::Json& j, eng::TouchEvent& touch) {
    static const std::map<std::string, eng::TouchPhase> phases = {
        {"began", eng::TouchPhase::kBegan},
        {"moved", eng::TouchPhase::kMoved},
        {"ended", eng::TouchPhase::kEnded},
        {"cancelled", eng::TouchPhase::kCancelled}};
    auto phase = eng::getString(j, "phase");
    // Checked first, so that the lookup with at below cannot throw on an unknown name.
    if (!phase || !phases.count(*phase))
        return "touch needs a phase: began, moved, ended or cancelled";
    auto x = eng::getDouble(j, "x", -kMaxCoordinate, kMaxCoordinate);
    auto y = eng::getDouble(j, "y", -kMaxCoordinate, kMaxCoordinate);
    // Nothing is written to touch until all fields have passed, so a refused command leaves its
    // defaults.
    if (!x || !y) return "touch needs numbers x and y";
    touch.phase = phases.at(*phase);
    touch.x = static_cast<float>(*x);
    touch.y = static_cast<float>(*y);
    return "";
}

std::string parseWheel(const eng::Json& j, eng::WheelEvent& wheel) {
    auto dy = eng::getDouble(j, "dy", -kMaxNotches, kMaxNotches);
    // dy is checked before the position, so a line lacking both is told about dy.
    if (!dy) return "wheel needs dy, notches from -100 to 100 (positive scrolls up)";
    auto x = eng::getDouble(j, "x", -kMaxCoordinate, kMaxCoordinate);
    auto y = eng::getDouble(j, "y", -kMaxCoordinate, kMaxCoordinate);
    if (!x || !y) return "wheel needs numbers x and y";
    wheel.dy = static_cast<float>(*dy);
    wheel.x = static_cast<float>(*x);
    wheel.y = static_cast<float>(*y);
    return "";
}

std::string parseKey(const eng::Json& j, eng::KeyEvent& key) {
    auto name = eng::getString(j, "name");
    // The name is not compared with a list of keys, so a misspelt one passes here.
    if (!name || name->empty()) return "key needs a name";
    auto phase = eng::getString(j, "phase");
    if (!phase || (*phase != "down" && *phase != "up")) return "key needs a phase: down or up";
    key.name = *name;
    key.phase = *phase == "down" ? eng::KeyEvent::Phase::kDown : eng::KeyEvent::Phase::kUp;
    return "";
}

// Needs c.kind to be set already, since the kind alone decides which fields are read.
std::string parseFields(const eng::Json& j, AutomationCommand& c) {
    switch (c.kind) {
        case Kind::kAdvance: {
            auto ms = eng::getDouble(j, "ms", 0, kMaxAdvanceMs);
            if (!ms) return "advance needs ms, a number from 0 to 3600000";
            c.ms = *ms;
            return "";
        }
        case Kind::kTouch:
            return parseTouch(j, c.touch);
        case Kind::kKey:
            return parseKey(j, c.key);
        case Kind::kWheel:
            return parseWheel(j, c.wheel);
        case Kind::kAlert:
            // No press field means read the alert, while a press that is the number 5 is an error.
            // An empty text leaves press empty and so also reads.
            if (eng::getField(j, "press")) {
                auto press = eng::getString(j, "press");
                if (!press) return "alert press needs a button label";
                c.press = *press;
            }
            return "";
        case Kind::kPush:
            // The push decoder's own error text is passed on as it is.
            return eng::pushMessageFromJson(j, c.push);
        case Kind::kScreenshot: {
            auto file = eng::getString(j, "file");
            if (!file || file->empty()) return "screenshot needs a file";
            c.file = *file;
            return "";
        }
        default:
            // tree, state and quit take no fields, and extra ones are ignored. A new kind with
            // fields needs its own case, or its line is accepted unchecked.
            return "";
    }
}

}  // namespace

ParsedCommand parseAutomationCommand(const std::string& line) {
    static const std::map<std::string, Kind> kinds = {
        {"advance", Kind::kAdvance}, {"touch", Kind::kTouch},
        {"key", Kind::kKey},         {"wheel", Kind::kWheel},
        {"tree", Kind::kTree},       {"state", Kind::kState},
        {"alert", Kind::kAlert},     {"screenshot", Kind::kScreenshot},
        {"push", Kind::kPush},       {"quit", Kind::kQuit}};
    ParsedCommand parsed;
    // The size limit is passed here too, for a caller that does not go through the session's line
    // reader.
    auto j = eng::parseJson(line, kMaxCommandBytes, 8);
    if (!j || !j->is_object()) {
        parsed.error = "each line must be one JSON object";
        return parsed;
    }
    auto cmd = eng::getString(*j, "cmd");
    if (!cmd) {
        parsed.error = "the object needs a field cmd";
        return parsed;
    }
    // Names must match exactly, so "Tree" is unknown.
    auto kind = kinds.find(*cmd);
    if (kind == kinds.end()) {
        parsed.error = "unknown command '" + *cmd + "'";
        return parsed;
    }
    // The kind is set before the fields are checked and stays set on failure: advance with ms -5
    // gives kAdvance, ms 0 and an error. Callers must look at error before they use command.
    parsed.command.kind = kind->second;
    parsed.error = parseFields(*j, parsed.command);
    return parsed;
}

}  // namespace game
