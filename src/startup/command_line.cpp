/*
 * Turns the program's arguments into LaunchOptions or one error text, and supplies the help text
 * and the default data folder. parseCommandLine walks the arguments once, with a table of flags
 * and a table of text options that point straight at the fields to fill, and converts numbers with
 * the helpers above it. The checks on the application id, the device and the headless mode run
 * after the walk, so the order of the arguments does not matter to them.
 */
#include "startup/command_line.hpp"

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <map>

namespace game {

namespace {

// Takes the whole text or nothing, and leaves out alone on failure. The usual strtod forms pass,
// so 1e3 is 1000, but 12x fails because end stops at the x.
bool parseNumber(const std::string& text, double min, double max, double& out) {
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    // An empty text needs its own test, since strtod then leaves end at the terminator. The range
    // test is a negated "and" so that NaN, for which both comparisons are false, is refused.
    if (text.empty() || *end != '\0' || !(value >= min && value <= max)) return false;
    out = value;
    return true;
}

// Digits only: strtoull would take a sign or spaces and wrap a minus round.
bool parseSeed(const std::string& text, uint64_t& out) {
    // The largest 64-bit value, 18446744073709551615, has 20 digits, so longer texts are refused
    // at once, even those padded with leading zeros.
    if (text.empty() || text.size() > 20 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE would
    // refuse a good seed. Twenty nines pass the length test and are caught by this one.
    errno = 0;
    unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    if (errno == ERANGE) return false;
    out = value;
    return true;
}

bool validDevice(const std::string& preset) {
    // For "ios,model=x" this is "ios"; without a comma, find gives npos and substr takes the whole
    // text. The overrides are not checked here.
    std::string kind = preset.substr(0, preset.find(','));
    return kind == "android" || kind == "ios" || kind == "desktop";
}

}  // namespace

// Nothing ties this text to the tables in parseCommandLine: an option added there must be
// described here by hand, and the limits and defaults quoted must follow the code.
std::string usageText() {
    return "Usage: glimmerlo [options]\n"
           "\n"
           "  --help                   show this text and exit\n"
           "  --version                show the version and exit\n"
           "  --data-dir DIR           where the player's saved data lives (default: the XDG data "
           "folder)\n"
           "  --resources DIR          the game's resources folder\n"
           "  --device KIND[,k=v...]   pretend to be a device: desktop, android or ios, with "
           "overrides such as\n"
           "                           model=SM-G900F,version=4.4.2,locale=en_US,arch=iPhone7,2\n"
           "  --headless               run without a window on the virtual clock\n"
           "  --screenshot FILE        headless: save a PNG of the screen, then exit\n"
           "  --screenshot-after MS    virtual time before that screenshot (default 4000)\n"
           "  --automation             headless: read JSON commands on standard input, answer on "
           "standard output\n"
           "  --draw-every-frame       draw every frame, even one that looks like the one before "
           "(to measure\n"
           "                           the cost of drawing from outside)\n"
           "  --server URL             the game server to ask for settings and report to\n"
           "  --site URL               the web site for pages and remote files\n"
           "  --analytics URL          post the started services' analytics events there too\n"
           "  --push FILE              deliver the push in FILE ({\"message\": ..., \"data\": "
           "{...},\n"
           "                           \"active\": true}) once the game has started\n"
           "  --facebook-app-id ID     the social service's application id (digits)\n"
           "  --facebook-dialog URL    its log-in and requests dialogs' base address\n"
           "  --facebook-graph URL     its graph's base address\n"
           "  --pack N                 open a puzzle of pack N at once\n"
           "  --showcase               open the screen of toolkit samples\n"
           "  --catalogue              print the puzzle catalogue as JSON and exit\n"
           "  --launch-notification T  start as if launched from a reminder whose text is T\n"
           "  --seed N                 seed the random draws with N (0 to 2^64-1; default: the "
           "current time),\n"
           "                           to replay a run; the seed is printed at start\n";
}

std::string defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A variable that is set but empty counts as unset, here and for HOME below, where the current
    // folder takes its place. HOME=/home/player gives /home/player/.local/share/glimmerlo. The
    // folder is only named, not created.
    if (xdg && *xdg) return std::string(xdg) + "/glimmerlo";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/glimmerlo";
}

ParseResult parseCommandLine(const std::vector<std::string>& args) {
    ParseResult result;
    LaunchOptions& o = result.options;
    o.args = args;

    // The pointers lead into result, which outlives both tables, so a match writes the option
    // directly.
    const std::map<std::string, bool*> flags = {
        {"--help", &o.help},
        {"-h", &o.help},
        {"--version", &o.version},
        {"--headless", &o.headless},
        {"--automation", &o.automation},
        {"--showcase", &o.showcase},
        {"--catalogue", &o.catalogue},
        {"--draw-every-frame", &o.drawEveryFrame},
    };
    // A text option added here needs no further code in the loop, because takesValue and the
    // assignment both look in this table.
    const std::map<std::string, std::string*> texts = {
        {"--data-dir", &o.dataDir},
        {"--resources", &o.resourceDir},
        {"--device", &o.device},
        {"--screenshot", &o.screenshot},
        {"--server", &o.server},
        {"--site", &o.site},
        {"--analytics", &o.analytics},
        {"--push", &o.push},
        {"--facebook-app-id", &o.facebookAppId},
        {"--facebook-dialog", &o.facebookDialog},
        {"--facebook-graph", &o.facebookGraph},
        {"--launch-notification", &o.launchNotification},
    };

    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (auto flag = flags.find(arg); flag != flags.end()) {
            *flag->second = true;
            continue;
        }
        bool takesValue =
            texts.count(arg) || arg == "--pack" || arg == "--screenshot-after" || arg == "--seed";
        // Tested before the missing value, so a misspelt last argument is reported as unknown.
        if (!takesValue) {
            result.error = "unknown option '" + arg + "'";
            return result;
        }
        if (i + 1 >= args.size()) {
            result.error = "option '" + arg + "' needs a value";
            return result;
        }
        // The next argument is taken whatever it looks like: "--device --headless" makes
        // "--headless" the device, which the check after the loop refuses. A repeated option keeps
        // its last value.
        const std::string& value = args[++i];
        if (arg == "--data-dir" && value.empty()) {
            // An empty name would silently mean the default folder.
            result.error = "--data-dir needs a folder, not an empty name";
            return result;
        }
        if (auto text = texts.find(arg); text != texts.end()) {
            *text->second = value;
        } else if (arg == "--pack") {
            double pack = 0;
            // The range is tested first, so the cast to int cannot overflow. 2.5 is cut to 2,
            // differs and is refused, while 2.0 passes.
            if (!parseNumber(value, 1, 1000, pack) || pack != static_cast<int>(pack)) {
                result.error = "--pack takes a pack number from 1, not '" + value + "'";
                return result;
            }
            o.pack = static_cast<int>(pack);
        } else if (arg == "--seed") {
            uint64_t seed = 0;
            if (!parseSeed(value, seed)) {
                result.error = "--seed takes a whole number from 0 to 18446744073709551615, not '" +
                               value + "'";
                return result;
            }
            o.seed = seed;
        } else if (!parseNumber(value, 0, 24.0 * 3600 * 1000, o.screenshotAfterMs)) {
            // Only --screenshot-after gets this far, as the other options with a value are matched
            // above. Its range is 0 to 86400000 ms, one day, and a good number has already been
            // stored by parseNumber.
            result.error = "--screenshot-after takes milliseconds, not '" + value + "'";
            return result;
        }
    }
    // digits is also false for an empty id, which means none was given, so the test below asks for
    // a non-empty id before it reports an error.
    bool digits = !o.facebookAppId.empty() && o.facebookAppId.size() <= 20 &&
                  o.facebookAppId.find_first_not_of("0123456789") == std::string::npos;
    if (!o.facebookAppId.empty() && !digits) {
        result.error =
            "--facebook-app-id takes the application id's digits, not '" + o.facebookAppId + "'";
    } else if (!o.device.empty() && !validDevice(o.device)) {
        result.error = "--device takes desktop, android or ios, not '" + o.device + "'";
    } else if ((o.automation || !o.screenshot.empty()) && !o.headless) {
        // Both only make sense on the virtual clock.
        o.headless = true;
    }
    // With --automation or --screenshot alone, headless comes out set, unless one of the checks
    // before it failed. On an error the options may be half filled, so callers must test error
    // first.
    return result;
}

}  // namespace game
