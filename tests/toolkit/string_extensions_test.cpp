/*
 * Pins down the string helpers through literal inputs and exact outputs, often as a table of cases
 * walked by one loop that prints the failing input. Strings are handled byte by byte; some helpers
 * take a pattern where others take plain text, and an absent string is passed through or counts as
 * nothing. The tests share no state, so they may run in any order.
 */
#include "toolkit/string_extensions.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace game::strings;

TEST(Strings, Trim) {
    EXPECT_EQ(trim("   "), "");
    EXPECT_EQ(trim(""), "");
    EXPECT_EQ(trim("  a b  "), "a b");
    // All six ASCII white-space characters go from both ends, while the space inside "a b" above
    // stays.
    EXPECT_EQ(trim("\t\n\r\v\fx\f\v\r\n\t"), "x");
    EXPECT_EQ(trim("\xC2\xA0x"), "\xC2\xA0x");  // a no-break space is not white space
}

// A line feed is sent as the pair %0D%0A, as web forms do, and a space as a plus. Letters and
// digits stay; the other bytes shown become %XX in upper-case hex, even - _ . and ~. An existing
// carriage return is not taken into account, so "r\r\n" yields %0D twice before %0A.
TEST(Strings, UrlEncode) {
    EXPECT_EQ(urlEncode(std::nullopt), std::nullopt);
    for (auto [in, out] : std::vector<std::pair<std::string, std::string>>{{"x\ny", "x%0D%0Ay"},
                                                                           {"\xC3\xA9", "%C3%A9"},
                                                                           {"a b-c", "a+b%2Dc"},
                                                                           {"-_.~", "%2D%5F%2E%7E"},
                                                                           {"r\r\n", "r%0D%0D%0A"},
                                                                           {"Az09", "Az09"},
                                                                           {"a+b=%", "a%2Bb%3D%25"},
                                                                           {"", ""}}) {
        EXPECT_EQ(urlEncode(in), out) << in;
    }
}

TEST(Strings, StartsWithIsPlain) {
    EXPECT_TRUE(startsWith("2.1", "2"));
    EXPECT_FALSE(startsWith("2.1", "2.10"));
    EXPECT_TRUE(startsWith("", ""));
    EXPECT_FALSE(startsWith("2x1", "2.1"));  // no pattern: "." is a dot
}

// The pattern may match anywhere in the text. A dot stands for exactly one character, so ".json"
// finds "xjson" but not "json", which has nothing to spare in front. A percent sign makes the next
// character literal, and a question mark at the very start counts as itself.
TEST(Strings, ContainsPatterns) {
    struct Case {
        const char* text;
        const char* pattern;
        bool want;
    };
    for (const Case& c : std::vector<Case>{{"file.json", ".json", true},
                                           {"xjson", ".json", true},
                                           {"json", ".json", false},
                                           {"filexjson", "%.json", false},
                                           {"file.json", "%.json", true},
                                           {"100%", "0%%", true},
                                           {"https://a", "http://", false},
                                           {"error: User cancel", "User cancel", true},
                                           {"a?to=1", "?to", true},
                                           {"abc", "", true},
                                           {"", "a", false}}) {
        EXPECT_EQ(contains(c.text, c.pattern), c.want) << c.text << " / " << c.pattern;
    }
}

// The separator is a pattern too: "x." cuts "axxbxc" at "xx" and at "xc". An empty piece at the
// front and one at the back are dropped, while those between are kept. So ",,a" falls into "", ""
// and "a" and loses the first, and "," loses both of its empty pieces.
TEST(Strings, Split) {
    using Pieces = std::vector<std::string>;
    struct Case {
        std::string text, separator;
        Pieces want;
    };
    for (const Case& c : std::vector<Case>{{"a,,b,", ",", {"a", "", "b"}},
                                           {",a", ",", {"a"}},
                                           {",,a", ",", {"", "a"}},
                                           {"abc", ",", {"abc"}},
                                           {"", ",", {}},
                                           {",", ",", {}},
                                           {"a b  c", " ", {"a", "b", "", "c"}},
                                           {"l1\nl2\n", "\n", {"l1", "l2"}},
                                           {"a/b/c", "/", {"a", "b", "c"}},
                                           {"axxbxc", "x.", {"a", "b"}},
                                           {"a.b", "%.", {"a", "b"}},
                                           {"k&to=1&to=2", "&to", {"k", "=1", "=2"}}}) {
        EXPECT_EQ(split(c.text, c.separator), c.want) << c.text << " / " << c.separator;
    }
}

TEST(Strings, FontSizeThatFitCountsDown) {
    std::vector<double> asked;
    // The fake measure records each size it is asked for, so the test sees the order of the search
    // as well as its result.
    TextWidth width = [&](const std::string& text, double size, int font) {
        asked.push_back(size);
        EXPECT_EQ(font, 9);
        return static_cast<double>(text.size()) * size;  // 10 bytes: 10 units per size step
    };
    EXPECT_EQ(getFontSizeThatFit("0123456789", 20, 200, 9, width), 20);
    EXPECT_EQ(asked, std::vector<double>{20});
    asked.clear();
    // Sizes 20, 19 and 18 measure 200, 190 and 180, over the limit of 175; 17 measures 170 and is
    // taken.
    EXPECT_EQ(getFontSizeThatFit("0123456789", 20, 175, 9, width), 17);
    EXPECT_EQ(asked, (std::vector<double>{20, 19, 18, 17}));
    // Even size 1 measures 10 units against a limit of 1, yet 1 is returned: the search has a
    // floor and ends there.
    EXPECT_EQ(getFontSizeThatFit("0123456789", 20, 1, 9, width), 1);
}

// Each byte is multiplied by its position, counted from 1, raised to 1.1, and the products are
// added: "abc" gives about 97 + 210.07 + 331.49 = 638.56. The text form keeps 14 significant
// digits and no trailing zeros.
TEST(Strings, ValloHash) {
    EXPECT_EQ(getValloHash(std::nullopt), 0);
    EXPECT_EQ(getValloHash(""), 0);
    EXPECT_EQ(getValloHashText(std::nullopt), "0");
    EXPECT_EQ(getValloHashText(""), "0");
    EXPECT_EQ(getValloHashText("a"), "97");
    EXPECT_EQ(getValloHashText("abc"), "638.55618134518");
    EXPECT_NEAR(getValloHash("abc"), 97 + 98 * std::pow(2, 1.1) + 99 * std::pow(3, 1.1), 1e-9);
    EXPECT_EQ(getValloHash("\xFF"), 255);  // bytes count as unsigned
}

// The text is trimmed first, so blanks alone end as a single period. A closing quote takes the
// period inside it, unless the character before the quote already ends the sentence.
TEST(Strings, AddPeriod) {
    EXPECT_EQ(addPeriod(std::nullopt), std::nullopt);
    for (auto [in, out] :
         std::vector<std::pair<std::string, std::string>>{{"Hi ", "Hi."},
                                                          {"Hi!", "Hi!"},
                                                          {"Hi!\"", "Hi!\""},
                                                          {"Say \"hi\"", "Say \"hi.\""},
                                                          {"It's 'ok'", "It's 'ok.'"},
                                                          {"Why?", "Why?"},
                                                          {"Done.", "Done."},
                                                          {"", "."},
                                                          {"   ", "."},
                                                          {"\"", ".\""},
                                                          {"x", "x."}}) {
        EXPECT_EQ(addPeriod(in), out) << in;
    }
}
