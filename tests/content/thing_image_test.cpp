/*
 * Checks that a thing's picture comes out at the requested size and joins the given group, and
 * that a missing picture yields nothing.
 */
#include <gtest/gtest.h>

#include "content/gamedata.hpp"
#include "content/thing.hpp"
#include "engine/video.hpp"
#include "support/headless_video.hpp"

TEST(ThingImage, DrawsThePictureAsASquareOfTheGivenHeight) {
    auto video = testing_support::headlessVideo();
    ASSERT_TRUE(video);

    game::Gamedata data;
    const game::Thing& first = *data.packs[0]->things[0];
    auto group = std::make_shared<eng::Group>();
    auto image = game::thing::getImageDisplayObject(*video, first, group.get(), 242, 242);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 242);
    EXPECT_EQ(image->height(), 242);
    EXPECT_EQ(group->numChildren(), 1u);

    // The group is optional: with null the image is still made.
    EXPECT_TRUE(game::thing::getImageDisplayObject(*video, first, nullptr, 100, 100));
    game::Thing missing = first;
    missing.image = "no_such_picture_1_1.jpg";
    EXPECT_FALSE(game::thing::getImageDisplayObject(*video, missing, group.get(), 242, 242));
    // Still the one child from the first call; the failed one added nothing.
    EXPECT_EQ(group->numChildren(), 1u);
}
