/*
 * Drives the game from a script, one JSON command a line in and one JSON answer a line out.
 * runAutomation reads a line, has it decoded, runs it through execute against the engine, the
 * alert or the game's state, and writes the answer before it reads the next line. A bad line gets
 * an answer with ok false and the session goes on, so answers stay matched to lines by order.
 */
#include "startup/automation.hpp"

#include <istream>
#include <ostream>
#include <string>

#include "engine/alert.hpp"
#include "engine/engine.hpp"
#include "engine/stage.hpp"
#include "startup/automation_command.hpp"

namespace game {

namespace {

using Kind = AutomationCommand::Kind;

eng::Json failure(const std::string& error) {
    return {{"ok", false}, {"error", error}};
}

// An empty press only reads. Having no alert open is an error for a press but not for a read,
// which answers ok with alert null.
eng::Json alert(const AutomationTarget& target, const std::string& press) {
    if (!press.empty()) {
        if (!target.alert.press(press))
            return failure("no open alert has a button '" + press + "'");
        return {{"ok", true}};
    }
    auto info = target.alert.current();
    if (!info) return {{"ok", true}, {"alert", nullptr}};
    return {{"ok", true},
            {"alert",
             {{"title", info->title}, {"message", info->message}, {"buttons", info->buttons}}}};
}

eng::Json screenshot(const AutomationTarget& target, const std::string& file) {
    std::string error;
    if (!target.engine.screenshot(file, &error)) return failure(error);
    return {{"ok", true}};
}

eng::Json input(const AutomationTarget& target, eng::InputEvent event) {
    target.engine.inject(event);
    return {{"ok", true}};
}

eng::Json execute(const AutomationTarget& target, const AutomationCommand& c) {
    eng::InputEvent event;
    switch (c.kind) {
        case Kind::kAdvance:
            target.engine.advance(c.ms);
            return {{"ok", true}, {"timeMs", target.engine.getTimer()}};
        case Kind::kTouch:
            event.type = eng::InputEvent::Type::kTouch;
            event.touch = c.touch;
            return input(target, event);
        case Kind::kKey:
            event.type = eng::InputEvent::Type::kKey;
            event.key = c.key;
            return input(target, event);
        case Kind::kWheel:
            event.type = eng::InputEvent::Type::kWheel;
            event.wheel = c.wheel;
            return input(target, event);
        case Kind::kTree:
            return treeAnswer(target);
        case Kind::kState: {
            eng::Json answer = target.state();
            // Set last, so it replaces a field of the same name in the game's state.
            answer["ok"] = true;
            return answer;
        }
        case Kind::kAlert:
            return alert(target, c.press);
        case Kind::kScreenshot:
            return screenshot(target, c.file);
        case Kind::kPush:
            // As the push service would hand it over between frames.
            target.engine.pushSandbox().deliver(c.push);
            return {{"ok", true}};
        case Kind::kQuit:
            // The game's exit work (the puzzle in play saved, say) is done before the answer.
            target.engine.quit();
            return {{"ok", true}};
    }
    // Every listed kind returns inside the switch; this answers for a value outside them.
    return failure("unhandled command");
}

enum class Line { kRead, kTooLong, kEnd };

// The next line into text. A line longer than kMaxCommandBytes is read through to its newline and
// dropped as it streams in, so that it never sits in memory whole.
Line nextLine(std::istream& in, std::string& text) {
    text.clear();
    // Reading the buffer directly does not set the stream's own end flag, so the end shows only
    // through the eof value here.
    std::streambuf& input = *in.rdbuf();
    // any tells an empty line from the end of the input: a lone newline gives kRead with empty
    // text, and a last line without a newline still counts as kRead.
    bool any = false, tooLong = false;
    for (int c; (c = input.sbumpc()) != std::char_traits<char>::eof();) {
        any = true;
        if (c == '\n') break;
        // 65536 bytes still fit, the newline not counted; the next byte marks the line as too
        // long.
        if (text.size() < kMaxCommandBytes)
            text += static_cast<char>(c);
        else
            tooLong = true;
    }
    if (tooLong) text.clear();
    return tooLong ? Line::kTooLong : any ? Line::kRead : Line::kEnd;
}

// An oversized line becomes an ordinary parse error, so the loop treats it like any other bad
// line.
ParsedCommand parseLine(Line kind, const std::string& text) {
    if (kind != Line::kTooLong) return parseAutomationCommand(text);
    ParsedCommand tooLong;
    tooLong.error = "a command must fit in one line of at most " +
                    std::to_string(kMaxCommandBytes) + " bytes; this line was skipped";
    return tooLong;
}

}  // namespace

eng::Json treeAnswer(const AutomationTarget& target) {
    // Starts as an array, so a screen with nothing visible answers an empty list and not null.
    eng::Json objects = eng::Json::array();
    for (const eng::ObjectInfo& o : target.engine.stage().describeVisible()) {
        objects.push_back({{"kind", o.kind},
                           {"name", o.name},
                           {"text", o.text},
                           {"x", o.x},
                           {"y", o.y},
                           {"width", o.width},
                           {"height", o.height},
                           {"alpha", o.alpha}});
    }
    return {{"ok", true}, {"objects", objects}};
}

int runAutomation(const AutomationTarget& target, std::istream& in, std::ostream& out) {
    std::string line;
    for (Line kind; (kind = nextLine(in, line)) != Line::kEnd;) {
        ParsedCommand parsed = parseLine(kind, line);
        eng::Json answer =
            parsed.error.empty() ? execute(target, parsed.command) : failure(parsed.error);
        // Flushed each time, because a script that waits for the answer before it sends more could
        // otherwise hang on buffered output.
        out << eng::dumpJson(answer) << '\n' << std::flush;
        if (parsed.error.empty() && parsed.command.kind == Kind::kQuit) break;
        // A command other than quit can end the game too, such as a press of "Yes" on the exit
        // alert; its answer is already out.
        if (target.engine.quitting()) break;
    }
    return 0;
}

}  // namespace game
