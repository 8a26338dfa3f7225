/*
 * Each test hands a braced argument list to parseCommandLine and reads back two things: the
 * options it filled in and an error text that stays empty on success. No engine is started, so the
 * results depend on the parser alone. Messages are compared in full, so a change of wording in the
 * parser must be made in the tables here too.
 */
#include "startup/command_line.hpp"

#include <gtest/gtest.h>

using game::parseCommandLine;

TEST(CommandLine, OptionsAndValues) {
    auto r = parseCommandLine({"--headless", "--data-dir", "/tmp/d", "--pack", "3", "--device",
                               "android,model=SM-V700", "--server", "http://127.0.0.1:9"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.dataDir, "/tmp/d");
    EXPECT_EQ(r.options.pack, 3);
    EXPECT_EQ(r.options.device, "android,model=SM-V700");
    EXPECT_EQ(r.options.server, "http://127.0.0.1:9");
    EXPECT_FALSE(r.options.drawEveryFrame);
    // The line before shows the flag off when it is not given; this second parse shows it switched
    // on.
    EXPECT_TRUE(parseCommandLine({"--automation", "--draw-every-frame"}).options.drawEveryFrame);
}

// Neither argument list holds --headless, so the parser itself must turn it on for these options.
TEST(CommandLine, AutomationAndScreenshotsRunHeadless) {
    EXPECT_TRUE(parseCommandLine({"--automation"}).options.headless);
    auto r = parseCommandLine({"--screenshot", "a.png", "--screenshot-after", "1500"});
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.screenshotAfterMs, 1500);
}

// A message names the option and, where a value was refused, quotes it. An option at the end of
// the list with nothing after it and an option followed by an empty text are separate errors with
// separate wording.
TEST(CommandLine, BadInputIsNamed) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--fly"}, "unknown option '--fly'"},
        {{"--data-dir"}, "option '--data-dir' needs a value"},
        {{"--data-dir", ""}, "--data-dir needs a folder, not an empty name"},
        {{"--pack", "0"}, "--pack takes a pack number from 1, not '0'"},
        {{"--pack", "2x"}, "--pack takes a pack number from 1, not '2x'"},
        {{"--screenshot-after", "-5"}, "--screenshot-after takes milliseconds, not '-5'"},
        {{"--device", "toaster"}, "--device takes desktop, android or ios, not 'toaster'"},
        {{"--seed"}, "option '--seed' needs a value"},
    };
    for (const Case& c : cases) EXPECT_EQ(parseCommandLine(c.args).error, c.error);
}

// The largest accepted seed is 2^64 - 1. One more must be refused, not wrapped round to 0, and
// "007" is read as decimal 7.
TEST(CommandLine, SeedsAreWholeNumbersOfSixtyFourBits) {
    // No seed at all differs from seed 0, hence the optional.
    EXPECT_EQ(parseCommandLine({}).options.seed, std::nullopt);
    struct Case {
        const char* text;
        std::optional<uint64_t> seed;  // absent: refused
    } cases[] = {
        {"0", 0},
        {"42", 42},
        {"007", 7},
        {"18446744073709551615", UINT64_MAX},
        {"18446744073709551616", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {" 1", std::nullopt},
        {"1.5", std::nullopt},
        {"0x10", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto r = parseCommandLine({"--seed", c.text});
        EXPECT_EQ(r.options.seed, c.seed);
        if (c.seed)
            EXPECT_EQ(r.error, "");
        else
            EXPECT_EQ(r.error, "--seed takes a whole number from 0 to 18446744073709551615, not '" +
                                   std::string(c.text) + "'");
    }
}
