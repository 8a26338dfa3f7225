/*
 * JSON text is read, measured, queried and written here with input that may be broken or hostile
 * in size. Parsing gives an empty result instead of throwing, and it checks limits on bytes and
 * nesting before building a value. Depth can be measured on text or on a built value, and the
 * tests hold the two against each other through dumpJson. The getters return an empty optional for
 * a wrong type or range, and written text must read back as the same values.
 */
#include "engine/json.hpp"

#include <gtest/gtest.h>

#include <cmath>

using eng::Json;

namespace {
// Builds arrays nested to the given depth around nothing: nested(3) is "[[[]]]".
std::string nested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}
}  // namespace

TEST(Json, ParsesWithoutThrowingAndRefusesBadText) {
    EXPECT_EQ(*eng::parseJson(R"({"a":[1,2,{"b":null}]})"),
              Json::parse(R"({"a":[1,2,{"b":null}]})"));
    for (std::string bad : {"", "{", "{\"a\":1,}", "nul", "[1] x", "\"\\u12\"", "{'a':1}"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(eng::parseJson(bad));
    }
    // The second argument is the largest size in bytes, inclusive; this text has exactly 7.
    EXPECT_FALSE(eng::parseJson("[1,2,3]", 6));
    EXPECT_TRUE(eng::parseJson("[1,2,3]", 7));
}

TEST(Json, RefusesDeepNestingBeforeParsing) {
    EXPECT_EQ(eng::jsonNestingDepth(nested(64)), 64);
    EXPECT_TRUE(eng::parseJson(nested(64)));
    EXPECT_FALSE(eng::parseJson(nested(65)));
    // A million open brackets: refused by the scan, never built.
    EXPECT_FALSE(eng::parseJson(std::string(1000000, '[')));
    // Brackets inside strings, escaped quotes included, do not count.
    std::string text = R"({"a":"[[[[\"[[[[","b":[{}]})";
    // The outer object, the array and the empty object in it make three. The eight brackets in the
    // string would raise the count if the escaped quote were taken for the string's end.
    EXPECT_EQ(eng::jsonNestingDepth(text), 3);
    EXPECT_TRUE(eng::parseJson(text, eng::kJsonMaxBytes, 3));
    EXPECT_FALSE(eng::parseJson(text, eng::kJsonMaxBytes, 2));
}

TEST(Json, DepthOfAValueMatchesItsTextAndStopsPastTheLimit) {
    for (std::string text :
         std::vector<std::string>{"7", "\"[[{\"", "[]", "{}", R"({"a":[1,{"b":[[]]}],"c":{}})",
                                  R"([[],[[[]]],{"x":"]]]"}])", nested(64), nested(65)}) {
        SCOPED_TRACE(text);
        // The limit is raised to 100 because nested(65) is one level too deep for the default.
        Json value = *eng::parseJson(text, eng::kJsonMaxBytes, 100);
        EXPECT_EQ(eng::jsonDepth(value, 100), eng::jsonNestingDepth(eng::dumpJson(value)));
    }
    Json deep = Json::array();
    // Each round wraps one more array around the last, ending at 1001 levels. The empty object
    // comes first, so a measure that looked only at first elements would stop too early.
    for (int i = 0; i < 1000; ++i) deep = Json::array({Json::object(), deep});
    EXPECT_EQ(eng::jsonDepth(deep), eng::kJsonMaxDepth + 1);
    // Past the limit the exact depth no longer matters: the result is the limit plus one, so 4 for
    // a limit of 3.
    EXPECT_EQ(eng::jsonDepth(deep, 3), 4);
    EXPECT_EQ(eng::jsonDepth(*eng::parseJson(nested(64))), 64);
}

TEST(Json, IntegerGetterChecksTypeAndRange) {
    Json doc = *eng::parseJson(
        R"({"big":4294967296,"neg":-5,"f":3.0,"frac":2.5,"s":"7","huge":18446744073709551615,
            "hugef":1e300,"edge":9223372036854775807,"b":true})");
    struct Case {
        const char* key;
        int64_t min, max;
        std::optional<int64_t> want;
    };
    const int64_t kMax = INT64_MAX;
    // A field may be sound and still not fit: 4294967296 is refused up to INT32_MAX and accepted
    // up to INT64_MAX. A float counts if it is whole, so 3.0 gives 3 and 2.5 gives nothing. The
    // string "7" and the boolean are not converted. "huge" and "hugef" lie beyond int64_t, while
    // "edge" is its largest value and both bounds are inclusive.
    for (const Case& c : std::vector<Case>{{"big", 0, INT32_MAX, std::nullopt},
                                           {"big", 0, kMax, 4294967296},
                                           {"neg", 0, 100, std::nullopt},
                                           {"neg", -10, 0, -5},
                                           {"f", 0, 10, 3},
                                           {"frac", 0, 10, std::nullopt},
                                           {"s", 0, 10, std::nullopt},
                                           {"b", 0, 10, std::nullopt},
                                           {"huge", 0, kMax, std::nullopt},
                                           {"hugef", INT64_MIN, kMax, std::nullopt},
                                           {"edge", 0, kMax, kMax},
                                           {"missing", 0, 10, std::nullopt}}) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.max));
        EXPECT_EQ(eng::getInt(doc, c.key, c.min, c.max), c.want);
    }
    // The document is an array, not an object, so the key "0" must not be taken as an index.
    EXPECT_FALSE(eng::getInt(Json::array({1}), "0", 0, 10));
}

TEST(Json, OtherGettersCheckType) {
    Json doc = *eng::parseJson(R"({"d":1.5,"i":2,"s":"x","b":false,"n":null})");
    EXPECT_EQ(eng::getDouble(doc, "d", 0, 2), 1.5);
    EXPECT_EQ(eng::getDouble(doc, "i", 0, 2), 2.0);
    EXPECT_FALSE(eng::getDouble(doc, "d", 0, 1));
    EXPECT_FALSE(eng::getDouble(doc, "s", 0, 2));
    EXPECT_EQ(eng::getString(doc, "s"), "x");
    EXPECT_FALSE(eng::getString(doc, "i"));
    // The optional must hold false here, which is not the same as being empty, as it is for the
    // null field below.
    EXPECT_EQ(eng::getBool(doc, "b"), false);
    EXPECT_FALSE(eng::getBool(doc, "n"));
    EXPECT_FALSE(eng::getString(Json("s"), "s"));
    // A field holding null still exists, so it gives a pointer into the document itself; only a
    // missing one gives nullptr.
    EXPECT_EQ(eng::getField(doc, "n"), &doc["n"]);
    EXPECT_EQ(eng::getField(doc, "zz"), nullptr);
}

TEST(Json, DumpReplacesInvalidUtf8) {
    Json doc = {{"name", std::string("a\xff\xc3")}};
    // Each bad byte becomes its own U+FFFD, written EF BF BD: \xff can never occur in UTF-8, and
    // \xc3 starts a pair that the string's end cuts off.
    EXPECT_EQ(eng::dumpJson(doc), "{\"name\":\"a\xEF\xBF\xBD\xEF\xBF\xBD\"}");
    EXPECT_EQ(eng::dumpJson(Json{{"k", "\xC3\xA9"}}), "{\"k\":\"\xC3\xA9\"}");
    // Invalid UTF-8 in parsed text is refused by the parser rather than passed on.
    EXPECT_FALSE(eng::parseJson("\"a\xff\""));
}

TEST(Json, DumpReadsBackAsTheSameValuesAndTypes) {
    // The largest finite double and the smallest one above zero, where a writer with too few
    // digits would lose the value.
    const double big = 1.7976931348623157e308, tiny = 5e-324;
    Json doc = {{"plain", "BUTTERFLY"},
                {"escaped", "a\"b\\c\nd\te\x01"},
                {"utf8 \xC3\xA9", "\xE2\x82\xAC"},
                {"ints", {0, -1, INT64_MIN, INT64_MAX, UINT64_MAX}},
                {"doubles", {0.0, -0.0, 0.1, 39.4, -3.0, 100000.0, 1e-7, 1e21, big, tiny, 1.0 / 3}},
                {"other", {true, false, nullptr, Json::object(), Json::array()}}};
    std::string text = eng::dumpJson(doc);
    Json back = *eng::parseJson(text);
    EXPECT_EQ(back, doc) << text;
    for (size_t i = 0; i < doc["doubles"].size(); ++i) {
        SCOPED_TRACE(i);
        // Comparing values is not enough: nlohmann treats 3 and 3.0 as equal, and -0.0 equals 0.0.
        // A writer that dropped the ".0" or the minus sign would pass the comparison above, so
        // type and sign are checked apart.
        EXPECT_TRUE(back["doubles"][i].is_number_float());
        EXPECT_EQ(std::signbit(back["doubles"][i].get<double>()),
                  std::signbit(doc["doubles"][i].get<double>()));
    }
    EXPECT_TRUE(back["ints"][4].is_number_unsigned());
    // JSON has no way to write NaN or infinity, so both turn into null and do not survive the trip
    // back.
    EXPECT_EQ(eng::dumpJson(Json::array({std::nan(""), INFINITY})), "[null,null]");
    // A saved puzzle reads the same as nlohmann's own text, key order and separators included.
    Json mark = {{"x", 39.4}, {"y", 81.6}, {"rotation", 37.0}, {"alpha", 1.0}};
    Json record = {{"thingName", "OWL"},
                   {"tiles", {{{"index", 1}, {"letter", "Q"}}}},
                   {"userUsedRemoveHint", false},
                   {"splotches", {mark, mark}}};
    EXPECT_EQ(eng::dumpJson(record), record.dump());
}
