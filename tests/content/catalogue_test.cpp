// The built-in catalogue against the counts and rules that the game relies on.
#include "content/gamedata.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <map>
#include <regex>
#include <set>

#include "engine/json.hpp"

using game::Gamedata;

namespace {

// Built at the first call and then shared by the tests here, which only read it.
const Gamedata& catalogue() {
    static const Gamedata gamedata;
    return gamedata;
}

std::string lower(std::string text) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

TEST(Catalogue, PacksHaveTheirNamesPicturesAndDifficultyMix) {
    // The rows stand in pack order, since row i is compared with pack i. The five counts are for
    // difficulties 1 to 5 and add up to 50 in each row, as in 6 + 13 + 10 + 17 + 4 for Basic.
    struct Pack {
        const char* name;
        const char* displayName;
        std::array<int, 5> byDifficulty;
    };
    const std::vector<Pack> want = {
        {"Basic", "The Basic Pack", {6, 13, 10, 17, 4}},
        {"Super", "The Super Pack", {3, 10, 16, 11, 10}},
        {"Awesome", "The Awesome Pack", {6, 13, 12, 9, 10}},
        {"Smart", "The Smart Pack", {5, 7, 24, 9, 5}},
        {"Mighty", "The Mighty Pack", {5, 13, 19, 9, 4}},
        {"Cool", "The Cool Pack", {3, 13, 21, 10, 3}},
        {"Exquisite", "The Exquisite Pack", {2, 14, 19, 11, 4}},
        {"Fun", "The Fun Pack", {6, 15, 20, 7, 2}},
        {"Serene", "The Serene Pack", {8, 16, 19, 5, 2}},
        {"Delightful", "The Delightful Pack", {6, 9, 18, 13, 4}},
        {"Charming", "The Charming Pack", {4, 6, 13, 23, 4}},
    };
    const auto& packs = catalogue().packs;
    // An ASSERT, because the loop below indexes the packs by the rows of the table.
    ASSERT_EQ(packs.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(want[i].name);
        const game::Pack& pack = *packs[i];
        // Pack indexes start at 1, one above the position in the vector.
        EXPECT_EQ(pack.index, static_cast<int>(i) + 1);
        EXPECT_EQ(pack.name, want[i].name);
        EXPECT_EQ(pack.displayName, want[i].displayName);
        EXPECT_EQ(pack.image, lower(want[i].name) + ".jpg");
        std::array<int, 5> counts{};
        for (const auto& thing : pack.things) {
            // These must stop the test: a difficulty of 0 or 6 would write outside the five
            // counts.
            ASSERT_GE(thing->difficulty, 1);
            ASSERT_LE(thing->difficulty, 5);
            ++counts[thing->difficulty - 1];
        }
        EXPECT_EQ(counts, want[i].byDifficulty);
        // The catalogue carries no player's progress: -1 and an empty optional mark values not yet
        // filled in, which differ from a true count of 0.
        EXPECT_EQ(pack.numCompleted, -1);
        EXPECT_EQ(pack.totalScore, -1);
        EXPECT_FALSE(pack.unfinishedThings.has_value());
    }
}

TEST(Catalogue, TotalsByDifficultyAndAnswerLength) {
    std::map<int, int> byDifficulty, byLength;
    int total = 0;
    for (const auto& pack : catalogue().packs) {
        for (const auto& thing : pack->things) {
            ++total;
            ++byDifficulty[thing->difficulty];
            ++byLength[static_cast<int>(thing->name.size())];
        }
    }
    EXPECT_EQ(total, 550);
    // Whole maps are compared, so a stray key fails as well: a nine-letter answer would add a key
    // 9 to the lengths. Both maps add up to the 550 things, for example 54 + 129 + 191 + 124 + 52.
    EXPECT_EQ(byDifficulty, (std::map<int, int>{{1, 54}, {2, 129}, {3, 191}, {4, 124}, {5, 52}}));
    EXPECT_EQ(byLength,
              (std::map<int, int>{{3, 30}, {4, 95}, {5, 150}, {6, 128}, {7, 89}, {8, 58}}));
}

TEST(Catalogue, NineteenAnswersAppearInTwoPacksWithTheirOwnPictures) {
    // Keyed by answer across all packs, so 550 things with 19 answers used twice leave 531 keys.
    std::map<std::string, std::vector<std::shared_ptr<game::Thing>>> byName;
    for (const auto& pack : catalogue().packs) {
        for (const auto& thing : pack->things) byName[thing->name].push_back(thing);
    }
    int twice = 0;
    for (const auto& [name, things] : byName) {
        SCOPED_TRACE(name);
        ASSERT_LE(things.size(), 2u);
        if (things.size() == 2) {
            ++twice;
            EXPECT_NE(things[0]->image, things[1]->image);
        }
    }
    EXPECT_EQ(twice, 19);
}

TEST(Catalogue, EveryThingKeepsTheRulesOfBoardPictureAndCredits) {
    const std::regex answer("[A-Z]{3,8}");
    // The group catches the word before the two numbers: cat_1_1.jpg gives cat, which must be the
    // answer CAT in lower case.
    const std::regex picture("([a-z]+)_[0-9]+_[0-9]+\\.jpg");
    // Kept outside the pack loop, so a picture may be used once in the whole catalogue, while the
    // set of names starts empty for each pack and lets another pack repeat an answer.
    std::set<std::string> images;
    for (const auto& pack : catalogue().packs) {
        std::set<std::string> names;
        for (const auto& thing : pack->things) {
            SCOPED_TRACE(pack->name + " " + thing->name);
            EXPECT_TRUE(std::regex_match(thing->name, answer));
            // Twelve tiles hold the answer plus decoys: at least four must be decoys.
            EXPECT_GE(12 - static_cast<int>(thing->name.size()), 4);
            EXPECT_TRUE(names.insert(thing->name).second) << "answer twice in one pack";
            std::smatch parts;
            // Stops the test on a mismatch, because parts[1] is read next.
            ASSERT_TRUE(std::regex_match(thing->image, parts, picture)) << thing->image;
            EXPECT_EQ(parts[1].str(), lower(thing->name));
            EXPECT_TRUE(images.insert(thing->image).second) << "picture used twice";
            // Both sides are put in lower case, so the caption may write the answer with any
            // capitals, even inside a longer word.
            EXPECT_NE(lower(thing->caption).find(lower(thing->name)), std::string::npos);
            EXPECT_GE(thing->caption.size(), 10u);
            EXPECT_LE(thing->caption.size(), 68u);
            EXPECT_GE(thing->copyright.size(), 7u);
            EXPECT_LE(thing->copyright.size(), 26u);
            // rfind with position 0 can match only at the very start, which makes this a test of
            // the prefix.
            EXPECT_EQ(thing->copyright.rfind("(c) ", 0), 0u);
            EXPECT_EQ(thing->source, game::PictureSource::kFluentEmoji);
            EXPECT_TRUE(game::thing::creditSuffix(thing->source).has_value());
        }
    }
}

TEST(Catalogue, FirstPackHasEnoughEasyPuzzlesForTheEasyStart) {
    const auto& first = *catalogue().packs.at(0);
    int easiest = 0, easy = 0;
    for (const auto& thing : first.things) {
        // A comparison adds 1 when true and 0 when false.
        easiest += thing->difficulty == 1;
        easy += thing->difficulty <= 3;
    }
    // The first pack meets both limits exactly, with 6 things of difficulty 1 and 6 + 13 + 10 = 29
    // up to difficulty 3. Making even one of its easiest things harder breaks the first check.
    EXPECT_GE(easiest, 6);
    EXPECT_GE(easy, 29);
}

TEST(Catalogue, JsonListsPacksInOrderWithEveryField) {
    // The text is parsed again and compared with the objects it came from, so a field that is
    // dropped, renamed or moved out of order shows up here.
    const std::optional<eng::Json> doc = eng::parseJson(game::catalogueJson(catalogue()));
    ASSERT_TRUE(doc);
    ASSERT_TRUE(doc->is_array());
    ASSERT_EQ(doc->size(), catalogue().packs.size());
    for (size_t i = 0; i < doc->size(); ++i) {
        const eng::Json& entry = (*doc)[i];
        const game::Pack& pack = *catalogue().packs[i];
        EXPECT_EQ(eng::getInt(entry, "index", 1, 11), pack.index);
        EXPECT_EQ(eng::getString(entry, "name"), pack.name);
        EXPECT_EQ(eng::getString(entry, "displayName"), pack.displayName);
        EXPECT_EQ(eng::getString(entry, "image"), pack.image);
        const eng::Json* things = eng::getField(entry, "things");
        ASSERT_TRUE(things && things->is_array());
        // Equal sizes are required before the loop, since j indexes both lists.
        ASSERT_EQ(things->size(), pack.things.size());
        for (size_t j = 0; j < things->size(); ++j) {
            const eng::Json& t = (*things)[j];
            const game::Thing& thing = *pack.things[j];
            EXPECT_EQ(eng::getInt(t, "difficulty", 1, 5), thing.difficulty);
            EXPECT_EQ(eng::getString(t, "name"), thing.name);
            EXPECT_EQ(eng::getString(t, "image"), thing.image);
            EXPECT_EQ(eng::getInt(t, "source", 0, 100), int(thing.source));
            EXPECT_EQ(eng::getString(t, "copyright"), thing.copyright);
            EXPECT_EQ(eng::getString(t, "caption"), thing.caption);
        }
    }
}
