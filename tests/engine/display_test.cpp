// The display tree: who owns whom, and where things are on the content canvas.
#include "engine/display.hpp"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<eng::Rect> box(float w, float h) {
    return std::make_shared<eng::Rect>(w, h);
}

void expectBounds(const eng::Bounds& b, float xMin, float yMin, float xMax, float yMax) {
    EXPECT_NEAR(b.xMin, xMin, 1e-3);
    EXPECT_NEAR(b.yMin, yMin, 1e-3);
    EXPECT_NEAR(b.xMax, xMax, 1e-3);
    EXPECT_NEAR(b.yMax, yMax, 1e-3);
}

}  // namespace

TEST(DisplayTest, GroupsOwnChildrenThatMoveBetweenThem) {
    auto a = std::make_shared<eng::Group>();
    auto b = std::make_shared<eng::Group>();
    auto r1 = box(1, 1), r2 = box(1, 1), r3 = box(1, 1);
    a->insert(r1);
    a->insert(r2);
    a->insert(0, r3);  // at the bottom
    ASSERT_EQ(a->numChildren(), 3u);
    EXPECT_EQ(a->child(0), r3);
    EXPECT_EQ(a->child(2), r2);
    EXPECT_EQ(r1->parent(), a.get());

    b->insert(r1);  // leaves a
    EXPECT_EQ(a->numChildren(), 2u);
    EXPECT_EQ(r1->parent(), b.get());
    EXPECT_FALSE(a->remove(*r1));

    r3->toFront();
    EXPECT_EQ(a->child(1), r3);
    r3->toBack();
    EXPECT_EQ(a->child(0), r3);

    r2->removeSelf();
    EXPECT_EQ(r2->parent(), nullptr);
    EXPECT_EQ(a->numChildren(), 1u);
    r2->removeSelf();  // twice is harmless

    a->insert(a);  // never its own child
    EXPECT_EQ(a->numChildren(), 1u);

    // An object whose group is its only owner lives on through removeSelf's caller.
    std::weak_ptr<eng::Rect> gone = r3;
    r3.reset();
    a->child(0)->removeSelf();
    EXPECT_TRUE(gone.expired());

    // A child outliving its group is left without a parent, not with a dangling one.
    b.reset();
    EXPECT_EQ(r1->parent(), nullptr);
}

TEST(DisplayTest, ContentBoundsFollowAnchorsScaleAndRotation) {
    struct Case {
        const char* what;
        float anchorX, anchorY, xScale, yScale, rotation;
        eng::Bounds expected;
    };
    // A 40 x 20 box placed at (100, 50).
    const Case cases[] = {
        {"centred", 0.5f, 0.5f, 1, 1, 0, {80, 40, 120, 60}},
        {"top-left anchor", 0, 0, 1, 1, 0, {100, 50, 140, 70}},
        {"bottom-right anchor", 1, 1, 1, 1, 0, {60, 30, 100, 50}},
        {"scaled about the anchor", 0, 0, 2, 0.5f, 0, {100, 50, 180, 60}},
        {"quarter turn clockwise", 0, 0, 1, 1, 90, {80, 50, 100, 90}},
        {"mirrored", 0, 0, -1, 1, 0, {60, 50, 100, 70}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = box(40, 20);
        r->x = 100;
        r->y = 50;
        r->anchorX = c.anchorX;
        r->anchorY = c.anchorY;
        r->xScale = c.xScale;
        r->yScale = c.yScale;
        r->rotation = c.rotation;
        const eng::Bounds& e = c.expected;
        expectBounds(r->contentBounds(), e.xMin, e.yMin, e.xMax, e.yMax);
    }
}

TEST(DisplayTest, GroupsPlaceChildrenFromTheirOrigin) {
    auto outer = std::make_shared<eng::Group>();
    outer->x = 100;
    outer->y = 100;
    outer->rotation = 90;
    outer->anchorX = 0;  // a group's anchor does not move it
    auto inner = std::make_shared<eng::Group>();
    inner->x = 10;
    inner->xScale = inner->yScale = 2;
    outer->insert(inner);
    auto r = box(10, 10);
    r->anchorX = r->anchorY = 0;
    r->x = 5;
    inner->insert(r);

    // Inner origin: 10 units along the turned x axis, that is straight down.
    const eng::Point origin = inner->localToContent(0, 0);
    EXPECT_NEAR(origin.x, 100, 1e-3);
    EXPECT_NEAR(origin.y, 110, 1e-3);
    expectBounds(r->contentBounds(), 80, 120, 100, 140);
    const eng::Point back = r->contentToLocal(90, 130);
    EXPECT_NEAR(back.x, 5, 1e-3);
    EXPECT_NEAR(back.y, 5, 1e-3);

    // Bounds of a group: its children's, cut by its clip.
    expectBounds(outer->contentBounds(), 80, 120, 100, 140);
    EXPECT_NEAR(inner->width(), 10, 1e-3);
    inner->setClip(0, 0, 10, 100);
    expectBounds(outer->contentBounds(), 80, 120, 100, 130);
    auto empty = std::make_shared<eng::Group>();
    empty->x = 7;
    expectBounds(empty->contentBounds(), 7, 0, 7, 0);

    // A scale of 0 has no inverse; the answer is still a number.
    r->xScale = 0;
    const eng::Point squashed = r->contentToLocal(90, 130);
    EXPECT_EQ(squashed.x, 0);
}
