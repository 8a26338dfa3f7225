/*
 * Checks how a pack is built and searched, and which credit text goes with each picture source.
 * Packs made by hand show that things keep the order in which they were added and that a search
 * returns the first match or null. The built-in catalogue then shows that a search stays within
 * its own pack.
 */
#include "content/pack.hpp"

#include <gtest/gtest.h>

#include "content/gamedata.hpp"

using game::Pack;

TEST(Pack, NewPackIsEmptyWithUnfilledProgress) {
    auto pack = game::newPack(3, "Awesome", "The Awesome Pack", "awesome.jpg");
    EXPECT_EQ(pack->index, 3);
    EXPECT_EQ(pack->name, "Awesome");
    EXPECT_EQ(pack->displayName, "The Awesome Pack");
    EXPECT_EQ(pack->image, "awesome.jpg");
    EXPECT_TRUE(pack->things.empty());
    // -1 stands for progress not yet worked out, so that it can't be mistaken for a pack with 0
    // solved.
    EXPECT_EQ(pack->numCompleted, -1);
    EXPECT_EQ(pack->totalScore, -1);
    EXPECT_FALSE(pack->unfinishedThings.has_value());
}

TEST(Pack, AddThingKeepsOrderAndFindReturnsTheFirstMatch) {
    auto pack = game::newPack(1, "Basic", "The Basic Pack", "basic.jpg");
    auto cat = game::thing::newThing(1, "CAT", "cat_1_1.jpg", game::PictureSource::kFluentEmoji,
                                     "(c) Microsoft", "A cat.");
    auto dog = game::thing::newThing(2, "DOG", "dog_1_1.jpg", game::PictureSource::kFluentEmoji,
                                     "(c) Microsoft", "A dog.");
    // It shares its name with the first cat but is another object, so comparing pointers tells
    // which of the two was found.
    auto otherCat =
        game::thing::newThing(3, "CAT", "cat_2_1.jpg", game::PictureSource::kFluentEmoji,
                              "(c) Microsoft", "Another cat.");
    pack->addThing(cat);
    pack->addThing(dog);
    pack->addThing(otherCat);
    ASSERT_EQ(pack->things.size(), 3u);
    EXPECT_EQ(pack->things[0], cat);
    EXPECT_EQ(pack->things[1], dog);
    EXPECT_EQ(pack->findThingByName("CAT"), cat);
    EXPECT_EQ(pack->findThingByName("DOG"), dog);
    // Near misses: another word, the wrong case, a beginning, a longer word and the empty text.
    // Only the whole name, in the same case, may match.
    for (const char* absent : {"COW", "cat", "CA", "CATS", ""}) {
        SCOPED_TRACE(absent);
        EXPECT_EQ(pack->findThingByName(absent), nullptr);
    }
}

TEST(Pack, FindingAnAnswerOfAnotherPackGivesNothing) {
    const game::Gamedata gamedata;
    const Pack& basic = *gamedata.packs.at(0);
    const Pack& super = *gamedata.packs.at(1);
    // Some answers appear in two packs, so the first thing of Super can't simply be taken: the
    // loop looks for one whose name Basic lacks.
    std::shared_ptr<game::Thing> onlyInSuper;
    for (const auto& thing : super.things) {
        if (!basic.findThingByName(thing->name)) {
            onlyInSuper = thing;
            break;
        }
    }
    // Without such a thing the lines below would follow a null pointer.
    ASSERT_TRUE(onlyInSuper);
    EXPECT_EQ(super.findThingByName(onlyInSuper->name), onlyInSuper);
    EXPECT_EQ(basic.findThingByName(onlyInSuper->name), nullptr);
}

TEST(Thing, CreditSuffixBySource) {
    struct Case {
        game::PictureSource source;
        std::optional<std::string> suffix;
    };
    // Sources without a suffix expect nullopt rather than empty text. The last two rows cast plain
    // numbers, 11 and -1, to show that a source outside the list gets no suffix either.
    for (const Case& c : std::vector<Case>{
             {game::PictureSource::kNone, std::nullopt},
             {game::PictureSource::kStockFreeImages, " | Stock Free Images"},
             {game::PictureSource::kFotolia, " - Fotolia.com"},
             {game::PictureSource::kDreamstime, std::nullopt},
             {game::PictureSource::kWikimediaCommons, std::nullopt},
             {game::PictureSource::kFlickr, std::nullopt},
             {game::PictureSource::kPhotodune, std::nullopt},
             {game::PictureSource::kOpenPhoto, " - Open Photo"},
             {game::PictureSource::kPublicDomainPictures, " - Public Domain Pictures"},
             {game::PictureSource::kDepositPhotos, " - Deposit Photos"},
             {game::PictureSource::kFluentEmoji, " / Fluent Emoji"},
             {game::PictureSource(11), std::nullopt},
             {game::PictureSource(-1), std::nullopt},
         }) {
        SCOPED_TRACE(int(c.source));
        EXPECT_EQ(game::thing::creditSuffix(c.source), c.suffix);
    }
}
