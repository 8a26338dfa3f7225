/*
 * Turns the argument list into Options, taking flags strictly in pairs with their values and
 * stopping at the first error. Each value is checked as it is met; the required ones are checked
 * after the loop, so the order of flags is free. Options may already be partly filled when parsing
 * fails, so a caller should use them only on success.
 */
#include "options.hpp"

#include <charconv>

namespace srv {
namespace {

// Accepts a whole decimal number within low..high and leaves `out` alone otherwise. For a port,
// "8080" passes, while "80x" stops before the end, "70000" exceeds 65535 and "+80" is rejected
// because from_chars takes no plus sign. A number too big for int is reported through `ec`.
bool parseInt(const std::string& text, int low, int high, int& out) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty() || value < low || value > high) {
        return false;
    }
    out = value;
    return true;
}

// Splits "NAME=N" into its name and number.
bool parseNamedInt(const std::string& text, int low, int high, std::string& name, int& value) {
    // The last "=" separates the number, so a name may itself contain one: "/a?x=1=500" gives
    // "/a?x=1" and 500. An empty name is refused.
    const auto eq = text.rfind('=');
    if (eq == std::string::npos || eq == 0) return false;
    name = text.substr(0, eq);
    return parseInt(text.substr(eq + 1), low, high, value);
}

// Loopback only: the server is for tests and local play, never for a network.
bool isLoopback(const std::string& host) {
    return host == "127.0.0.1" || host == "localhost";
}

// This list and the branches of parseOptions() must change together: a flag listed here without a
// branch would be accepted and its value silently dropped, and a branch without an entry could not
// be reached.
bool isKnownFlag(const std::string& flag) {
    static const std::set<std::string> flags = {"--port",   "--host",  "--settings", "--log",
                                                "--social", "--files", "--fail",     "--delay-ms",
                                                "--delay",  "--status"};
    return flags.count(flag) > 0;
}

// Ten minutes, the upper limit for both delay flags.
constexpr int kMaxDelayMs = 600000;

}  // namespace

std::string usageText() {
    return "usage: glimmerlo-server --port N --settings FILE --log FILE [--social FILE]\n"
           "                        [--files DIR] [--host 127.0.0.1] [--delay-ms N]\n"
           "                        [--delay NAME=MS] [--fail NAME] [--status COMMAND=N]\n"
           "  --port 0 picks a free port; the port is always the first line of the output.\n"
           "  NAME is a command (Games_GetSettings2, ...) or a path (/vek/language.jsp).\n";
}

bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (!isKnownFlag(flag)) {
            error = "unknown option " + flag;
            return false;
        }
        if (i + 1 >= args.size()) {
            error = flag + " needs a value";
            return false;
        }
        // Takes the next argument whatever it looks like, even one starting with "--", and moves
        // `i` past it.
        const std::string& value = args[++i];
        std::string name;
        int number = 0;
        if (flag == "--port") {
            if (!parseInt(value, 0, 65535, out.port)) {
                error = "--port wants a number from 0 to 65535, not \"" + value + "\"";
                return false;
            }
        } else if (flag == "--host") {
            // The host is only checked, not stored, since Options has no field for it.
            if (!isLoopback(value)) {
                error =
                    "--host must be 127.0.0.1 (or localhost): this server listens on loopback "
                    "only, not on \"" +
                    value + "\"";
                return false;
            }
        } else if (flag == "--settings") {
            out.settingsPath = value;
        } else if (flag == "--log") {
            out.logPath = value;
        } else if (flag == "--social") {
            out.socialPath = value;
        } else if (flag == "--files") {
            out.filesDir = value;
        } else if (flag == "--fail") {
            out.fail.insert(value);
        } else if (flag == "--delay-ms") {
            if (!parseInt(value, 0, kMaxDelayMs, number)) {
                error = "--delay-ms wants a number of milliseconds, not \"" + value + "\"";
                return false;
            }
            // Shorthand for --delay Games_GetSettings2=N. Both write the same map entry, so the
            // later flag wins.
            out.delayMsOf["Games_GetSettings2"] = number;
        } else if (flag == "--delay") {
            if (!parseNamedInt(value, 0, kMaxDelayMs, name, number)) {
                error = "--delay wants NAME=MS, not \"" + value + "\"";
                return false;
            }
            out.delayMsOf[name] = number;
        } else if (flag == "--status") {
            if (!parseNamedInt(value, -1000000, 1000000, name, number)) {
                error = "--status wants COMMAND=N, not \"" + value + "\"";
                return false;
            }
            out.statusOf[name] = number;
        }
    }
    // Port -1 is the default and means the flag was not given; 0 is a valid request. An empty path
    // counts as missing.
    if (out.port < 0 || out.settingsPath.empty() || out.logPath.empty()) {
        error = "--port, --settings and --log are required";
        return false;
    }
    return true;
}

}  // namespace srv
