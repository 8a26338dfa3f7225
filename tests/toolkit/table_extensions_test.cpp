/*
 * Exercises helpers that treat a JSON value as a table, either a record with named keys or a list
 * counted from 1, and a store that draws random entries from copies of such tables by handle.
 * Concatenating, merging and removing change the table in place, so later checks in a test build
 * on what earlier ones left. Two of the random tests feed scripted draws through a callback, which
 * makes the chosen entries predictable.
 */
#include "toolkit/table_extensions.hpp"

#include <gtest/gtest.h>

#include <set>

#include "toolkit/random_source.hpp"
#include "toolkit/utils_random.hpp"

using eng::Json;
using namespace game::tables;

// Keys come back in sorted order, whatever order they were written in. An entry holding null still
// counts towards the size; a plain value has no entries, and an empty record has no key string at
// all.
TEST(Tables, SizeKeysAndContains) {
    Json record = {{"b", 1}, {"a", {1, 2}}, {"c", nullptr}};
    Json list = {"x", "y", "z"};
    EXPECT_EQ(getSize(record), 3u);
    EXPECT_EQ(getSize(list), 3u);
    EXPECT_EQ(getSize(Json(5)), 0u);
    EXPECT_EQ(getKeysAsString(record), "a b c");
    EXPECT_EQ(getKeysAsString(list), "1 2 3");
    EXPECT_EQ(getKeysAsString(Json::object()), std::nullopt);
    EXPECT_TRUE(contains(record, Json({1, 2})));
    EXPECT_TRUE(contains(list, "z"));
    EXPECT_FALSE(contains(record, "a"));  // keys are not values
    EXPECT_FALSE(contains(Json("x"), "x"));
}

TEST(Tables, DeepCopyIsIndependent) {
    Json source = {{"inner", {{"list", {1, 2}}}}};
    Json copy = deepCopy(source);
    copy["inner"]["list"].push_back(3);
    EXPECT_EQ(source["inner"]["list"].size(), 2u);
    EXPECT_EQ(deepCopy(Json(7)), Json(7));
}

TEST(Tables, ConcatenateAndGetIndex) {
    Json a = {1, 2};
    EXPECT_EQ(concatenate(a, nullptr), Json({1, 2}));
    EXPECT_EQ(&concatenate(a, Json({3, "x"})), &a);
    EXPECT_EQ(a, Json({1, 2, 3, "x"}));
    // Both arguments are the same list here, so the number of entries to append must be settled
    // before the list grows.
    EXPECT_EQ(concatenate(a, a), Json({1, 2, 3, "x", 1, 2, 3, "x"}));
    EXPECT_EQ(getIndex(a, 3), 3);
    // The value 1 now stands at positions 1 and 5; the first one wins.
    EXPECT_EQ(getIndex(a, 1), 1);
    EXPECT_EQ(getIndex(a, "absent"), -1);
    EXPECT_EQ(getIndex(Json::object(), 1), -1);
}

// Records merge by key and lists by position, with the second table winning: [9] over [1, 2, 3]
// changes just the first entry, and a longer second list extends the first. A null target takes on
// the whole second table.
TEST(Tables, Merge) {
    Json a = {{"keep", 1}, {"over", 1}};
    EXPECT_EQ(merge(a, Json{{"over", 2}, {"new", {3}}}),
              (Json{{"keep", 1}, {"over", 2}, {"new", {3}}}));
    Json list = {1, 2, 3};
    EXPECT_EQ(merge(list, Json{9}), Json({9, 2, 3}));
    EXPECT_EQ(merge(list, Json{7, 8, 9, 10}), Json({7, 8, 9, 10}));
    Json empty;
    EXPECT_EQ(merge(empty, a), a);
    EXPECT_EQ(merge(list, a), Json({7, 8, 9, 10}));  // a record does not merge into a list
}

// Removal fills the gap with the last entry instead of shifting the rest, so the order changes and
// the moved entry gets the index of the slot it lands in. Taking b out of a, b, c, d moves d to
// slot 2. The item's own index field, counted from 1, says where it sits.
TEST(Tables, RemoveFromUnorderedList) {
    auto listOf = [](std::vector<std::string> names) {
        Json list = Json::array();
        for (size_t i = 0; i < names.size(); ++i)
            list.push_back({{"name", names[i]}, {"index", i + 1}});
        return list;
    };
    Json list = listOf({"a", "b", "c", "d"});
    removeFromUnorderedList(list, list[1]);
    EXPECT_EQ(list, Json({{{"name", "a"}, {"index", 1}},
                          {{"name", "d"}, {"index", 2}},
                          {{"name", "c"}, {"index", 3}}}));
    removeFromUnorderedList(list, list[2]);  // the last one
    EXPECT_EQ(list, listOf({"a", "d"}));
    Json before = list;
    // An index past the end, or no index at all, leaves the list alone, even where the name
    // matches.
    removeFromUnorderedList(list, Json{{"index", 5}});
    removeFromUnorderedList(list, Json{{"name", "a"}});
    EXPECT_EQ(list, before);
    removeFromUnorderedList(list, list[0]);
    removeFromUnorderedList(list, list[0]);
    EXPECT_EQ(list, Json::array());
}

TEST(UtilsRandom, HandlesAreNewAndCopiesIndependent) {
    std::vector<int64_t> draws = {2, 1, 1, 3};
    size_t next = 0;
    // The source is asked for a number from 1 to n. An empty copy must answer without asking,
    // since n would be 0.
    game::UtilsRandom random([&](int64_t n) {
        EXPECT_GE(n, 1);
        return draws[next++ % draws.size()];
    });
    Json table = {{"a", 1}, {"b", 2}, {"c", 3}};
    int first = random.initTable(table), second = random.initTable(table);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    table["d"] = 4;  // the copies do not see later changes

    std::vector<std::pair<Json, Json>> drawn;
    // Draw 2 of a, b, c takes b; draw 1 of a, c takes a; draw 1 then takes c.
    for (int i = 0; i < 3; ++i) drawn.push_back(*random.getRandomElement(first, true));
    EXPECT_EQ(drawn, (std::vector<std::pair<Json, Json>>{{"b", 2}, {"a", 1}, {"c", 3}}));
    EXPECT_EQ(random.getRandomElement(first, true), std::nullopt);
    // The second copy still has all three; a draw without removal leaves them.
    next = 3;
    EXPECT_EQ(random.getRandomElement(second, false), std::make_pair(Json("c"), Json(3)));
    EXPECT_EQ(random.getRandomElement(second, false), std::make_pair(Json("b"), Json(2)));

    random.finishTable(first);
    random.finishTable(second);
    EXPECT_EQ(random.getRandomElement(second, false), std::nullopt);
    EXPECT_EQ(random.initTable(table), 3);  // never reused
}

// Removed entries leave the others under their original positions: once x is gone, draw 2 picks
// the second of what remains, which is z at position 3.
TEST(UtilsRandom, ListsKeepTheirPositionsAsEntriesLeave) {
    std::vector<int64_t> draws = {1, 2, 1};
    size_t next = 0;
    game::UtilsRandom random([&](int64_t) { return draws[next++]; });
    int handle = random.initTable(Json{"x", "y", "z"});
    EXPECT_EQ(random.getRandomElement(handle, true), std::make_pair(Json(1), Json("x")));
    EXPECT_EQ(random.getRandomElement(handle, true), std::make_pair(Json(3), Json("z")));
    EXPECT_EQ(random.getRandomElement(handle, true), std::make_pair(Json(2), Json("y")));
    // The script has no fourth draw, so this call and the next must give up before they ask for
    // one.
    EXPECT_EQ(random.getRandomElement(handle, false), std::nullopt);
    EXPECT_EQ(random.getRandomElement(random.initTable(Json(5)), false), std::nullopt);
}

// The order depends on the source, so just the set of values is compared; a repeated entry would
// leave it short of five.
TEST(UtilsRandom, TheGamesSourceDrawsEveryEntry) {
    game::RandomSource source(5);
    game::UtilsRandom random([&](int64_t n) { return source.uniform(n); });
    int handle = random.initTable(Json{1, 2, 3, 4, 5});
    std::set<int> seen;
    for (int i = 0; i < 5; ++i)
        seen.insert(random.getRandomElement(handle, true)->second.get<int>());
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5}));
}
