#include "support/toolkit_modules.hpp"

using eng::TouchPhase;
using game::ScrollerOptions;
using game::ScrollPanel;

class ScrollerTest : public testing_support::ToolkitFixture {
  protected:
    std::shared_ptr<ScrollPanel> panel(float contentHeight) {
        ScrollerOptions o;
        o.width = 200;
        o.height = 400;
        auto p = kit->scroller.newPanel(&engine().stage().scenes(), o);
        p->x = 60;
        p->y = 40;
        auto block = std::make_shared<eng::Rect>(100, contentHeight);
        p->add(block, 100, contentHeight / 2);
        return p;
    }
    // Events every 20 ms (the clock moves a frame between them, then is set back to the step).
    void drag(float x0, float y0, float dx, float dy, int steps) {
        touch(TouchPhase::kBegan, x0, y0);
        for (int i = 1; i <= steps; ++i) {
            engine().clock().tick(20 - 1000.0 / 60);
            frame();
            touch(TouchPhase::kMoved, x0 + dx * i, y0 + dy * i, x0, y0);
        }
        touch(TouchPhase::kEnded, x0 + dx * steps, y0 + dy * steps, x0, y0);
    }
};

TEST_F(ScrollerTest, AddPlacesFromTheTopLeftAndMeasures) {
    auto p = panel(1000);
    EXPECT_FLOAT_EQ(p->maxScrollY, 1000 + 1 - 400 + 0 + 1);  // the marker adds a unit above
    EXPECT_EQ(p->name, "scroller");
    auto dot = std::make_shared<eng::Rect>(10, 10);
    p->add(dot, 20, 1500);
    eng::Bounds b = dot->contentBounds();
    EXPECT_FLOAT_EQ((b.xMin + b.xMax) / 2, 80);
    EXPECT_FLOAT_EQ((b.yMin + b.yMax) / 2, 1540);
    EXPECT_FLOAT_EQ(p->maxScrollY, 1506 - 400 + 1);
    EXPECT_TRUE(p->clip);
    EXPECT_FLOAT_EQ(p->clipHeight, 400);
}

TEST_F(ScrollerTest, ShortContentAlwaysComesBackToTheTop) {
    auto p = panel(100);
    EXPECT_FLOAT_EQ(p->maxScrollY, 0);
    drag(100, 300, 0, -30, 6);
    EXPECT_GT(p->scrolledY, 100);  // the finger took it past the end
    advance(1017);
    EXPECT_FLOAT_EQ(p->scrolledY, 0);
    EXPECT_FLOAT_EQ(p->group->y, p->origY);
}

TEST_F(ScrollerTest, FlingGoesThreeHundredTimesTheSpeedFurtherInASecond) {
    auto p = panel(3000);
    drag(100, 430, 0, -30, 10);  // the last five events: 150 units in 100 ms
    float released = p->scrolledY;
    EXPECT_FLOAT_EQ(released, 300);
    advance(500);
    EXPECT_GT(p->origY - p->group->y, released + 300);  // fast start
    advance(517);
    EXPECT_FLOAT_EQ(p->scrolledY, released + 450);
    EXPECT_FLOAT_EQ(p->group->y, p->origY - (released + 450));
    // Clamped at the far end.
    for (int i = 0; i < 6; ++i) {
        drag(100, 430, 0, -30, 10);
        advance(1017);
    }
    EXPECT_FLOAT_EQ(p->scrolledY, p->maxScrollY);
}

TEST_F(ScrollerTest, HorizontalDragsNeverScroll) {
    auto p = panel(3000);
    drag(100, 200, 20, -5, 6);
    advance(1017);
    EXPECT_FLOAT_EQ(p->scrolledY, 0);
}

TEST_F(ScrollerTest, PulledPastTheTopSpringsBackWithAnOvershoot) {
    auto p = panel(3000);
    drag(100, 150, 0, 10, 6);  // downwards at the top
    EXPECT_FLOAT_EQ(p->scrolledY, -60);
    float most = -1000;
    for (int i = 0; i < 61; ++i) {
        frame();
        most = std::max(most, p->origY - p->group->y);  // the offset shown while it runs
    }
    EXPECT_GT(most, 0.5f);  // the back easing passes the target before settling
    EXPECT_FLOAT_EQ(p->scrolledY, 0);
}

TEST_F(ScrollerTest, ScrollByCodeAndStopping) {
    auto p = panel(3000);
    p->scrollY(500, false, 0);
    EXPECT_FLOAT_EQ(p->scrolledY, 500);
    p->scrollY(1000, false, 1000);
    advance(200);
    p->killScrollY(false);
    float reached = p->scrolledY;
    EXPECT_GT(reached, 500);
    EXPECT_LT(reached, 1000);
    advance(1000);
    EXPECT_FLOAT_EQ(p->scrolledY, reached);
    p->scrollY(1500, false, 1000);
    advance(100);
    p->killScrollY(true);
    EXPECT_FLOAT_EQ(p->scrolledY, 1500);
    // A new touch stops a running scroll where it stands.
    p->scrollY(2000, false, 1000);
    advance(100);
    touch(TouchPhase::kBegan, 100, 200);
    float held = p->scrolledY;
    EXPECT_GT(held, 1500);
    advance(500);
    EXPECT_FLOAT_EQ(p->scrolledY, held);
}
