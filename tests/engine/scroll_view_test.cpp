/*
 * Feeds touches, wheel events and frames to ScrollView and TableView and checks the resulting
 * scroll position. Input enters through the stage, which routes it to the view or to a child,
 * while time reaches the views through direct update() calls from the Finger helper. A positive
 * scroll position means that the content has moved up, and positions beyond either end are a
 * temporary stretch that later frames pull back. Most expected values are plain sums of finger
 * travel, wheel notches or row heights.
 */
#include "engine/scroll_view.hpp"

#include <gtest/gtest.h>

#include "engine/stage.hpp"

using namespace eng;

namespace {
constexpr double kFrame = 1000.0 / 60;

// Plays one finger on a stage. A test that calls send() directly must set x0 and y0 first, since
// every event carries them as the start of the touch; drag() sets them itself.
struct Finger {
    Stage& stage;
    std::vector<std::shared_ptr<ScrollView>> views;
    float x0 = 0, y0 = 0;
    void send(TouchPhase phase, float x, float y) {
        TouchEvent e;
        e.phase = phase;
        e.x = x;
        e.y = y;
        e.xStart = x0;
        e.yStart = y0;
        stage.dispatchTouch(e);
    }
    // Updates just the views listed in views, so a view left out would get its touches but never
    // fling or bounce.
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            for (auto& v : views) v->update(kFrame);
    }
    // Down at y0, one move per frame by dy, up.
    void drag(float x, float y, float dy, int steps) {
        x0 = x;
        y0 = y;
        send(TouchPhase::kBegan, x, y);
        for (int i = 1; i <= steps; ++i) {
            // Time passes before each move, so the moves are spread over frames as a real drag
            // would be instead of all falling in one instant.
            frames(1);
            send(TouchPhase::kMoved, x, y + dy * i);
        }
        send(TouchPhase::kEnded, x, y + dy * steps);
    }
};

// A list 300 wide and 400 high with its corner at (10, 40), so on the stage it covers y from 40 to
// 440. The tests choose their touch points by this.
std::shared_ptr<ScrollView> listOf(Stage& stage, float contentHeight) {
    ScrollViewOptions o;
    o.width = 300;
    o.height = 400;
    auto view = std::make_shared<ScrollView>(stage, o);
    view->x = 10;
    view->y = 40;
    auto block = std::make_shared<Rect>(300, contentHeight);
    // Anchored at its top left corner, the block begins at the content's origin, and its full
    // height counts as scrollable length: 2000 - 400 leaves 1600.
    block->anchorX = block->anchorY = 0;
    view->content().insert(block);
    stage.scenes().insert(view);
    return view;
}
}  // namespace

TEST(ScrollView, DragFollowsTheFingerAndFlingCarriesOn) {
    Stage stage;
    auto view = listOf(stage, 2000);
    Finger f{stage, {view}};
    EXPECT_FLOAT_EQ(view->maxScrollY(), 1600);
    f.x0 = 100;
    f.y0 = 300;
    f.send(TouchPhase::kBegan, 100, 300);
    f.frames(1);
    // The finger goes up 50, from 300 to 250, and the content follows one to one.
    f.send(TouchPhase::kMoved, 100, 250);
    EXPECT_FLOAT_EQ(view->scrollY(), 50);
    EXPECT_FLOAT_EQ(view->content().y, -50);
    // A touch outside the list still reaches it while it holds the focus.
    f.frames(1);
    // y = 20 is above the list's top edge at 40. The move of another 230 still counts in full, 50
    // + 230 = 280.
    f.send(TouchPhase::kMoved, 100, 20);
    EXPECT_FLOAT_EQ(view->scrollY(), 280);
    f.send(TouchPhase::kEnded, 100, 20);
    EXPECT_TRUE(view->isMoving());
    f.frames(10);
    float afterFling = view->scrollY();
    EXPECT_GT(afterFling, 300);
    // Ten seconds of frames, enough for the fling to die out. The position may not pass the end at
    // 1600 or fall back.
    f.frames(600);
    EXPECT_FALSE(view->isMoving());
    EXPECT_LE(view->scrollY(), 1600);
    EXPECT_GE(view->scrollY(), afterFling);
}

TEST(ScrollView, PastTheEndsBouncesBack) {
    Stage stage;
    auto view = listOf(stage, 2000);
    Finger f{stage, {view}};
    // Five steps of 20 pull the content 100 beyond its top, and at half speed that is a stretch of
    // 50.
    f.drag(100, 100, 20, 5);  // pulls down at the top: half speed
    EXPECT_FLOAT_EQ(view->scrollY(), -50);
    f.frames(30);
    EXPECT_FLOAT_EQ(view->scrollY(), 0);
    // Short content: nothing to scroll, and a fling comes back to 0.
    Stage stage2;
    auto shortView = listOf(stage2, 100);
    Finger g{stage2, {shortView}};
    EXPECT_FLOAT_EQ(shortView->maxScrollY(), 0);
    // The content is 100 high in a list of 400, so a pull of 120 upwards goes straight past the
    // end.
    g.drag(100, 300, -30, 4);
    g.frames(120);
    EXPECT_FLOAT_EQ(shortView->scrollY(), 0);
}

TEST(ScrollView, TheWheelScrollsByAStepWithTheDragsEndsAndBounce) {
    Stage stage;
    auto view = listOf(stage, 2000);
    Finger f{stage, {view}};
    // Sends the notches at x = 100 and, unless told otherwise, y = 200, which is inside the list,
    // and returns whether something on the stage took the event.
    auto wheel = [&](float notches, float y = 200) {
        return stage.dispatchWheel(WheelEvent{100, y, notches});
    };
    // One notch is worth 40: three give 120, and half a notch back takes off 20, leaving 100.
    EXPECT_TRUE(wheel(-3));  // toward the player: the content moves up
    EXPECT_FLOAT_EQ(view->scrollY(), 120);
    EXPECT_TRUE(wheel(0.5f));  // a touchpad's fraction of a notch
    EXPECT_FLOAT_EQ(view->scrollY(), 100);
    f.frames(60);
    EXPECT_FLOAT_EQ(view->scrollY(), 100) << "inside the ends the list stays where it was put";
    // Up past the top: stretched at half speed, however many notches, then back at 0.
    wheel(2.5f);
    EXPECT_FLOAT_EQ(view->scrollY(), 0);
    // From 0 a notch of 40 at half speed stretches the list by 20. The next notch leaves it there
    // instead of adding another 20.
    wheel(1);
    EXPECT_FLOAT_EQ(view->scrollY(), -20);
    wheel(1);
    EXPECT_FLOAT_EQ(view->scrollY(), -20);
    f.frames(30);
    EXPECT_FLOAT_EQ(view->scrollY(), 0);
    // Down past the bottom, the same.
    wheel(-41);
    EXPECT_FLOAT_EQ(view->scrollY(), 1600 + 20);
    f.frames(30);
    EXPECT_FLOAT_EQ(view->scrollY(), 1600);
    // Outside the list the wheel does nothing to it.
    EXPECT_FALSE(wheel(5, 460));
    EXPECT_FLOAT_EQ(view->scrollY(), 1600);
}

TEST(ScrollView, WithoutBounceTheWheelStopsAtTheEnds) {
    Stage stage;
    // Built by hand because listOf() offers no way to switch the bounce off. Size and place are
    // left at their defaults.
    ScrollViewOptions o;
    o.isBounceEnabled = false;
    auto view = std::make_shared<ScrollView>(stage, o);
    auto block = std::make_shared<Rect>(300, 500);
    block->anchorX = block->anchorY = 0;
    view->content().insert(block);
    stage.scenes().insert(view);
    stage.dispatchWheel(WheelEvent{100, 100, 1});
    EXPECT_FLOAT_EQ(view->scrollY(), 0);
    // Ten notches would be 400, but 500 of content can move just 100 before its end, and with no
    // bounce there is no stretch beyond that.
    stage.dispatchWheel(WheelEvent{100, 100, -10});
    EXPECT_FLOAT_EQ(view->scrollY(), 100);
}

TEST(ScrollView, AFingerHoldingTheListWinsOverTheWheel) {
    Stage stage;
    auto view = listOf(stage, 2000);
    Finger f{stage, {view}};
    f.x0 = 100;
    f.y0 = 300;
    f.send(TouchPhase::kBegan, 100, 300);
    f.send(TouchPhase::kMoved, 100, 250);
    // Three notches would add 120, but the held list ignores them. The next move then adds its own
    // 10 to 50, so the wheel has not disturbed the drag either.
    stage.dispatchWheel(WheelEvent{100, 250, -3});
    EXPECT_FLOAT_EQ(view->scrollY(), 50);
    f.send(TouchPhase::kMoved, 100, 240);
    EXPECT_FLOAT_EQ(view->scrollY(), 60);
}

TEST(ScrollView, ScrollToOverATimeAndClamped) {
    Stage stage;
    auto view = listOf(stage, 2000);
    Finger f{stage, {view}};
    view->scrollTo(810, 1000);
    f.frames(30);
    EXPECT_GT(view->scrollY(), 405);  // eases out: past halfway at half time
    EXPECT_LT(view->scrollY(), 810);
    // With the 30 frames before, this makes 61, about 1017 ms. The extra frame makes sure that the
    // 1000 ms are over despite rounding.
    f.frames(31);
    EXPECT_FLOAT_EQ(view->scrollY(), 810);
    // A time of 0 moves at once, without a frame, and targets outside 0 to 1600 are brought to the
    // nearer end.
    view->scrollTo(5000, 0);
    EXPECT_FLOAT_EQ(view->scrollY(), 1600);
    view->scrollTo(-3, 0);
    EXPECT_FLOAT_EQ(view->scrollY(), 0);
}

TEST(ScrollView, ChildHandsItsTouchOver) {
    Stage stage;
    auto view = listOf(stage, 2000);
    Finger f{stage, {view}};
    auto button = std::make_shared<Rect>(100, 50);
    button->x = 150;
    button->y = 100;
    int buttonEvents = 0;
    // Captures by reference, so the button, which the view's content will own, holds no shared
    // pointer back to the view or to itself.
    button->onTouch = [&](const TouchEvent& e) {
        ++buttonEvents;
        if (e.phase == TouchPhase::kBegan) {
            stage.setFocus(button);
            return true;
        }
        // Once the finger has gone more than 5 from its start, the button counts the touch as a
        // drag and gives it to the list.
        if (e.phase == TouchPhase::kMoved && std::fabs(e.y - e.yStart) > 5) view->takeFocus(e);
        return true;
    };
    view->content().insert(button);
    f.x0 = 160;
    f.y0 = 140;
    // Less the list's corner at (10, 40), the touch falls on (150, 100) in the content, which is
    // where the button was put.
    f.send(TouchPhase::kBegan, 160, 140);
    f.send(TouchPhase::kMoved, 160, 120);
    // The list scrolls by the whole 20 since the touch began, so the distance travelled before the
    // handover is not lost.
    EXPECT_FLOAT_EQ(view->scrollY(), 20);
    f.send(TouchPhase::kMoved, 160, 100);
    EXPECT_FLOAT_EQ(view->scrollY(), 40);
    EXPECT_EQ(buttonEvents, 2);  // the rest went to the list
}

TEST(TableView, RowsDrawnByCallbackColoursAndTaps) {
    Stage stage;
    TableViewOptions o;
    o.width = 300;
    o.height = 300;
    o.noLines = true;
    std::vector<size_t> rendered, tapped;
    // Runs during insertRow(), and for rows beyond the visible 300 too: row 7 starts at 420 and is
    // still in the list checked below.
    o.onRowRender = [&](TableRow& row) {
        rendered.push_back(row.index);
        EXPECT_FLOAT_EQ(row.height, 70);
        EXPECT_FLOAT_EQ(row.width, 300);
    };
    o.onRowTouch = [&](TableRow& row) { tapped.push_back(row.index); };
    auto table = std::make_shared<TableView>(stage, o);
    stage.scenes().insert(table);
    Color odd{1, 0.5f, 0, 1}, even{1, 1, 1, 1}, over{0.5f, 0.5f, 0.5f, 1};
    for (int i = 1; i <= 7; ++i) {
        TableRowOptions r;
        r.rowHeight = 70;
        r.rowColorDefault = i % 2 ? odd : even;
        r.rowColorOver = over;
        table->insertRow(r);
    }
    EXPECT_EQ(rendered, (std::vector<size_t>{1, 2, 3, 4, 5, 6, 7}));
    // Seven rows of 70 make 490, so 190 can be scrolled.
    EXPECT_FLOAT_EQ(table->maxScrollY(), 7 * 70 - 300);
    // No separator lines: a row holds only its background.
    EXPECT_EQ(table->rowGroup(1)->numChildren(), 1u);
    // Rows are numbered from 1, and an index past the last one gives null.
    EXPECT_EQ(table->rowGroup(8), nullptr);
    Finger f{stage, {table}};
    f.x0 = 50;
    f.y0 = 100;
    // Row 2 spans 70 to 140.
    f.send(TouchPhase::kBegan, 50, 100);  // row 2
    // The cast relies on the background being the row's first child and a Rect.
    auto& bg = static_cast<Rect&>(*table->rowGroup(2)->child(0));
    EXPECT_FLOAT_EQ(bg.fill.r, over.r);
    // A drift of 2 between press and release still counts as a tap, and the background returns to
    // its default colour.
    f.send(TouchPhase::kEnded, 50, 102);
    EXPECT_FLOAT_EQ(bg.fill.r, even.r);
    EXPECT_EQ(tapped, (std::vector<size_t>{2}));
    f.drag(50, 200, -20, 3);  // a drag is not a tap
    EXPECT_EQ(tapped.size(), 1u);
    // Row 3 starts after two rows, at 140. Row 7 would start at 420 and stops at 190.
    table->scrollToIndex(3, 0);
    EXPECT_FLOAT_EQ(table->scrollY(), 140);
    table->scrollToIndex(7, 0);
    EXPECT_FLOAT_EQ(table->scrollY(), 190);  // clamped to the end
}
