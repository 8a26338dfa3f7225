/*
 * Takes a window's place through the saver's document and back, and checks that a record which is
 * no usable place loads as nothing.
 */
#include "state/window_place.hpp"

#include <gtest/gtest.h>

#include "state/saver.hpp"
#include "support/temp_dir.hpp"

namespace {

struct WindowPlaceTest : ::testing::Test {
    // The order of these members matters: the storage is built on the folder and the saver on the
    // storage, and they are torn down in reverse.
    testing_support::TempDir dir;
    eng::Storage storage{dir.sub("res"), dir.sub("docs"), dir.sub("tmp")};
    game::Saver saver{storage, [](const std::string&) {}};
};

TEST_F(WindowPlaceTest, APlaceSavedComesBack) {
    EXPECT_FALSE(game::loadWindowPlace(saver)) << "none before the first run ends";
    ASSERT_TRUE(game::saveWindowPlace(saver, {-20, 150, 400, 600}));
    // Another run reads it with a Saver of its own.
    game::Saver next(storage, [](const std::string&) {});
    auto place = game::loadWindowPlace(next);
    ASSERT_TRUE(place);
    EXPECT_EQ(place->x, -20);
    EXPECT_EQ(place->y, 150);
    EXPECT_EQ(place->width, 400);
    EXPECT_EQ(place->height, 600);
}

TEST_F(WindowPlaceTest, ARecordThatIsNoPlaceIsIgnoredAndKept) {
    // One flaw each: a zero width, a width held as text, an x of 1e12 that no 32-bit int can hold,
    // a missing x, and an array where an object belongs.
    const eng::Json bad[] = {
        {{"x", 1}, {"y", 2}, {"width", 0}, {"height", 600}},
        {{"x", 1}, {"y", 2}, {"width", "400"}, {"height", 600}},
        {{"x", 1e12}, {"y", 2}, {"width", 400}, {"height", 600}},
        {{"y", 2}, {"width", 400}, {"height", 600}},
        eng::Json::array({1, 2, 3, 4}),
    };
    for (const eng::Json& record : bad) {
        ASSERT_TRUE(saver.save(record, game::kWindowDocument));
        EXPECT_FALSE(game::loadWindowPlace(saver)) << record.dump();
        EXPECT_TRUE(saver.load(game::kWindowDocument)) << "the document is left as it was";
    }
    // A damaged file is no place either, and no crash.
    ASSERT_TRUE(storage.write(eng::Area::kDocuments, game::kWindowDocument, "{\"x\":"));
    EXPECT_FALSE(game::loadWindowPlace(saver));
}

}  // namespace
