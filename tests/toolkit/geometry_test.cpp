#include <gtest/gtest.h>

#include <optional>

#include "toolkit/geometry.hpp"

namespace geometry = game::geometry;

TEST(Geometry, SegmentIntersection) {
    auto p = geometry::intersection({0, 0}, {2, 2}, {0, 2}, {2, 0});
    ASSERT_TRUE(p);
    EXPECT_DOUBLE_EQ(p->x, 1);
    EXPECT_DOUBLE_EQ(p->y, 1);
    // Shared end point only.
    p = geometry::intersection({0, 0}, {1, 1}, {1, 1}, {2, 0});
    ASSERT_TRUE(p);
    EXPECT_DOUBLE_EQ(p->x, 1);
    EXPECT_DOUBLE_EQ(p->y, 1);
    EXPECT_FALSE(geometry::intersection({0, 0}, {1, 0}, {0, 1}, {1, 1}));  // parallel
    EXPECT_FALSE(geometry::intersection({0, 0}, {1, 1}, {3, 0}, {0, 3}));  // lines cross past p2
}

TEST(Geometry, RectanglesAndCircles) {
    EXPECT_TRUE(geometry::intersectRect(0, 10, 0, 10, 10, 20, 10, 20));  // touching corners
    EXPECT_FALSE(geometry::intersectRect(0, 10, 0, 10, 11, 20, 0, 10));
    EXPECT_FALSE(geometry::intersectRect(std::nullopt, 10, 0, 10, 0, 10, 0, 10));
    EXPECT_FALSE(geometry::intersectRect(0, 10, 0, 10, std::nullopt, 10, 0, 10));
    EXPECT_TRUE(geometry::intersectCircle(0, 0, 1, 1.5, 0, 1));
    EXPECT_FALSE(geometry::intersectCircle(0, 0, 1, 2, 0, 1));  // touching circles
    EXPECT_TRUE(
        geometry::lineIntersectsCircle(0, 0, 1, 0, 50, 0.5, 1));  // the line, not the segment
    EXPECT_FALSE(geometry::lineIntersectsCircle(0, 0, 1, 0, 50, 1, 1));  // distance == r
    // Sampled segment: far beyond the end is outside, a quarter point inside counts.
    EXPECT_FALSE(geometry::lineIntersectsCircle2(0, 0, 1, 0, 50, 0.5, 1));
    EXPECT_TRUE(geometry::lineIntersectsCircle2(0, 0, 100, 0, 25, 1, 1));
    // The box overlaps but no sample point is near enough.
    EXPECT_FALSE(geometry::lineIntersectsCircle2(0, 0, 100, 0, 12, 0.9, 1));
}
