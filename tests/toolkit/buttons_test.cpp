/*
 * Drives buttons with stage touches on a virtual clock and checks when a press acts, how it looks
 * and sounds, and what cancels it. A test builds a button, presses it with touch() or tap(), then
 * lets frames pass, since the action runs from a later frame and not from the touch itself.
 * Counters in the fixture tell whether the callbacks ran. Presses that are meant to count within
 * one test must lie more than 200 ms after the last action, hence the waits of 300 ms between
 * them.
 */
#include "engine/scope.hpp"
#include "support/toolkit_modules.hpp"
#include "toolkit/colors.hpp"

using eng::TouchPhase;
using game::Button;
using game::ButtonOptions;

class ButtonsTest : public testing_support::ToolkitFixture {
  protected:
    // GoogleTest builds a new fixture for each test, so both counts start at zero; the test that
    // loops resets actions itself.
    int actions = 0, longPresses = 0;

    // A button remembers its last action from time 0: presses in the first 200 ms of a run
    // count as too soon, so every test starts a second in.
    void SetUp() override { advance(1000); }

    // The button goes straight into the scenes at the default position of tap(), so it can be
    // pressed at once.
    std::shared_ptr<Button> plain(ButtonOptions o = {}) {
        auto b = kit->buttons.newPlainText(
            "Go", [this] { ++actions; }, o);
        b->x = 160;
        b->y = 240;
        engine().stage().scenes().insert(b);
        return b;
    }
    // Finger down, held for ms of frames, up.
    void tap(double holdMs, float x = 160, float y = 240) {
        // The clock stands still during the two touches, so holdMs alone decides the path: under
        // 50 ms the action waits until 30 ms after release, otherwise it runs at the next frame.
        touch(TouchPhase::kBegan, x, y);
        advance(holdMs);
        touch(TouchPhase::kEnded, x, y);
    }
    // Compares exactly, without tolerance: the looks are expected to carry the palette's values
    // unchanged.
    static bool sameColor(const eng::Color& a, const eng::Color& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    }
};

TEST_F(ButtonsTest, ShortTapActsThirtyMillisecondsAfterReleaseLongerOneAtTheNextFrame) {
    plain();
    tap(20);  // two frames: under 50 ms
    EXPECT_EQ(actions, 0);
    frame();  // 17 ms after release
    EXPECT_EQ(actions, 0);
    frame();  // 33 ms
    EXPECT_EQ(actions, 1);
    advance(300);
    tap(100);
    EXPECT_EQ(actions, 1);  // never inside the touch itself
    frame();
    EXPECT_EQ(actions, 2);
}

// A press released just before its screen hides does not act on the next screen.
TEST_F(ButtonsTest, APendingActionEndsWithTheScopeOfItsScreen) {
    // The round that stays shown runs first and proves that such a press does act, which gives the
    // zero of the second round its meaning.
    for (bool hideFirst : {false, true}) {
        SCOPED_TRACE(hideFirst ? "hidden before the delay ends" : "still shown");
        eng::Scope screen(engine());
        ButtonOptions o;
        // The button gets a raw pointer to a scope that lives for one round, so it leaves the
        // stage before the round ends.
        o.scope = &screen;
        auto button = plain(o);
        actions = 0;
        tap(20);
        if (hideFirst) screen.cancelAll();
        advance(100);
        EXPECT_EQ(actions, hideFirst ? 0 : 1);
        button->removeSelf();
        // Moves past the 200 ms guard; otherwise the second round's press could be refused as too
        // soon and give zero for the wrong reason.
        advance(300);
    }
}

TEST_F(ButtonsTest, DoubleActivationGuard) {
    plain();
    testing::internal::CaptureStderr();
    tap(100);
    advance(50);
    // The first action ran a frame after its release, at about 17 ms, so this release comes about
    // 133 ms after it, inside the guard.
    tap(100);  // released 150 ms after the first
    advance(100);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(actions, 1);
    EXPECT_NE(err.find("Warning: tooSoon for button Go\n"), std::string::npos);
    // Searching again from one past the first hit shows that the warning was written once.
    EXPECT_EQ(err.find("tooSoon", err.find("tooSoon") + 1), std::string::npos);
    advance(300);
    tap(100);
    advance(150);
    tap(100);  // 250 ms after the last action
    advance(50);
    // One from the captured pair and two from the later taps, whose releases lie 250 ms apart.
    EXPECT_EQ(actions, 3);
}

TEST_F(ButtonsTest, PressedLookAndSoundOnTouchDown) {
    auto b = plain();
    touch(TouchPhase::kBegan, 160, 240);
    EXPECT_TRUE(sameColor(b->label()->color, game::colors::kDarkGray));
    // The cast is unchecked: a plain text button's frame is a Rect, a graphical one's is an Image.
    auto rect = std::static_pointer_cast<eng::Rect>(b->frame());
    EXPECT_TRUE(sameColor(rect->fill, game::colors::kGray));
    EXPECT_TRUE(sameColor(rect->strokeColor, game::colors::kDarkGray));
    // Asserted, not just expected, because the next line indexes the first call.
    ASSERT_EQ(audio->callsOf("event").size(), 1u);
    EXPECT_NE(audio->callsOf("event")[0].sound.find("_button_click.wav"), std::string::npos);
    // The button has the finger wherever it goes.
    touch(TouchPhase::kMoved, 10, 10);
    EXPECT_EQ(engine().stage().focus(), b);
    touch(TouchPhase::kEnded, 10, 10);
    EXPECT_EQ(engine().stage().focus(), nullptr);
    advance(40);  // an instant press acts 30 ms after release
    EXPECT_TRUE(sameColor(b->label()->color, game::colors::kWhite));
    EXPECT_TRUE(sameColor(rect->fill, game::colors::kButtonOrange));
    EXPECT_EQ(actions, 1);
    ButtonOptions quiet;
    quiet.quiet = true;
    b->removeSelf();
    plain(quiet);
    // Gets past the guard so that the quiet button's press counts. The audio calls add up over the
    // whole test, so a size still at 1 means that this press made no sound.
    advance(300);
    tap(100);
    EXPECT_EQ(audio->callsOf("event").size(), 1u);
}

// Without fnLongPress the half-second check ends only the pressed look. The press itself stays
// alive and, having been held over 50 ms, acts on the frame after release.
TEST_F(ButtonsTest, HoldingWithoutLongPressUnhighlightsAtHalfASecondAndStillActs) {
    auto b = plain();
    touch(TouchPhase::kBegan, 160, 240);
    advance(480);  // 29 frames
    EXPECT_TRUE(sameColor(b->label()->color, game::colors::kDarkGray));
    advance(34);  // past 500 ms
    EXPECT_TRUE(sameColor(b->label()->color, game::colors::kWhite));
    advance(84);
    touch(TouchPhase::kEnded, 160, 240);
    frame();
    EXPECT_EQ(actions, 1);
}

TEST_F(ButtonsTest, LongPressTakesThePress) {
    ButtonOptions o;
    o.fnLongPress = [this] { ++longPresses; };
    plain(o);
    touch(TouchPhase::kBegan, 160, 240);
    advance(480);  // 29 frames
    EXPECT_EQ(longPresses, 0);
    advance(34);  // past 500 ms
    EXPECT_EQ(longPresses, 1);
    advance(84);
    EXPECT_FALSE(touch(TouchPhase::kEnded, 160, 240));  // no press left: not handled
    // Leaves time for a delayed action to show itself; a zero read right after the release would
    // prove little.
    advance(100);
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(longPresses, 1);
}

TEST_F(ButtonsTest, SharedLongPressTimerBelongsToTheLatestPress) {
    ButtonOptions o;
    o.fnLongPress = [this] { ++longPresses; };
    auto a = plain(o);
    auto b = kit->buttons.newPlainText(
        "Other", [] {}, o);
    b->x = 160;
    b->y = 400;
    engine().stage().scenes().insert(b);
    touch(TouchPhase::kBegan, 160, 240);  // a's check starts
    touch(TouchPhase::kEnded, 160, 240);
    advance(100);
    touch(TouchPhase::kBegan, 160, 400);  // b's replaces the handle; a's was cancelled on release
    advance(550);
    // a's check would have fallen due 500 ms after its press, about 400 ms into b's hold; had it
    // survived, the count would be 2.
    EXPECT_EQ(longPresses, 1);
    touch(TouchPhase::kEnded, 160, 400);
}

TEST_F(ButtonsTest, AbortIfDraggedLeavesTheTouchToTheListBeneath) {
    int beneath = 0;
    auto list = std::make_shared<eng::Rect>(320, 480);
    list->x = 160;
    list->y = 240;
    // The handler returns true for every phase, so touch() reports a move as handled whether the
    // button or the list took it; the count of moves tells the two apart.
    list->onTouch = [&](const eng::TouchEvent& e) {
        if (e.phase == TouchPhase::kMoved) ++beneath;
        return true;
    };
    // Inserted before the button, so that it lies beneath.
    engine().stage().scenes().insert(list);
    ButtonOptions o;
    o.abortIfDragged = true;
    plain(o);
    // The threshold itself counts as a drag; float rounding aside, a hair above it.
    float far = static_cast<float>(kit->buttons.dragThreshold()) + 0.001f;
    ASSERT_GT(far, 1);
    touch(TouchPhase::kBegan, 160, 240);
    EXPECT_EQ(engine().stage().focus(), nullptr);  // never captures
    EXPECT_TRUE(touch(TouchPhase::kMoved, 160, 240 + far / 2));
    EXPECT_EQ(beneath, 0);
    EXPECT_TRUE(touch(TouchPhase::kMoved, 160, 240 + far));
    EXPECT_EQ(beneath, 1);
    touch(TouchPhase::kEnded, 160, 240 + far);
    advance(100);
    EXPECT_EQ(actions, 0);
    // A smaller move still acts.
    advance(300);
    touch(TouchPhase::kBegan, 160, 240);
    touch(TouchPhase::kMoved, 160, 240 + far / 2);
    touch(TouchPhase::kEnded, 160, 240 + far / 2);
    // No frame passed between down and up, so the press is an instant one that needs 30 ms; 50 ms
    // covers it.
    advance(50);
    EXPECT_EQ(actions, 1);
}

TEST_F(ButtonsTest, DisableButtonsLetsTouchesThroughUntilEnabled) {
    plain();
    kit->buttons.disableButtons();
    EXPECT_FALSE(touch(TouchPhase::kBegan, 160, 240));
    EXPECT_FALSE(touch(TouchPhase::kEnded, 160, 240));
    advance(100);
    EXPECT_EQ(actions, 0);
    kit->buttons.enableButtons();
    tap(100);
    frame();
    EXPECT_EQ(actions, 1);
    ButtonOptions off;
    off.disabled = true;
    auto d = kit->buttons.newPlainText(
        "Off", [this] { ++actions; }, off);
    // The dimming comes with construction: this button was never inserted or touched.
    EXPECT_FLOAT_EQ(d->alpha, 0.2f);
}

TEST_F(ButtonsTest, NoActionNeverReacts) {
    ButtonOptions o;
    o.fnLongPress = [this] { ++longPresses; };
    auto b = kit->buttons.newPlainText("Idle", nullptr, o);
    b->x = 160;
    b->y = 240;
    engine().stage().scenes().insert(b);
    EXPECT_FALSE(touch(TouchPhase::kBegan, 160, 240));
    // Goes beyond the 500 ms check, so the zero shows that a null action switches off the long
    // press as well.
    advance(600);
    EXPECT_EQ(longPresses, 0);
    EXPECT_TRUE(audio->callsOf("event").empty());
}

TEST_F(ButtonsTest, FrameGeometryFramelessAndSetParam) {
    ButtonOptions o;
    o.fontSize = 24;
    o.frameless = true;
    auto b = plain(o);
    auto rect = std::static_pointer_cast<eng::Rect>(b->frame());
    float labelWidth = b->label()->width();
    // At font size 24 the frame adds 24 on each side of the label and 8 above and below it.
    EXPECT_FLOAT_EQ(rect->width(), labelWidth + 2 * 24);
    EXPECT_FLOAT_EQ(rect->height(), b->label()->height() + 2 * 8);
    EXPECT_FLOAT_EQ(rect->cornerRadius, 12);
    EXPECT_FLOAT_EQ(rect->strokeWidth, 2);
    EXPECT_FLOAT_EQ(rect->alpha, 0.005f);
    // Invisible, but its whole frame takes touches: near the frame's corner.
    float edgeX = 160 + rect->width() / 2 - 2, edgeY = 240 + rect->height() / 2 - 2;
    tap(100, edgeX, edgeY);
    advance(20);
    EXPECT_EQ(actions, 1);
    b->setText("A much longer label");
    // Fetched again because setText() gives the button a new frame. rect still holds the old one,
    // which makes the comparison of widths possible.
    auto grown = std::static_pointer_cast<eng::Rect>(b->frame());
    EXPECT_GT(grown->width(), rect->width());
    EXPECT_FLOAT_EQ(b->x, 160);
    EXPECT_FLOAT_EQ(b->y, 240);
    EXPECT_EQ(b->label()->text(), "A much longer label");
    ButtonOptions fixed;
    fixed.fixedWidth = 100;
    fixed.fixedHeight = 40;
    auto f = kit->buttons.newPlainText(
        "Fixed", [] {}, fixed);
    f->setText("Changed label");
    // Fixed sizes win over the label: the frame stays 100 by 40 although the text grew.
    EXPECT_FLOAT_EQ(f->frame()->width(), 100);
    EXPECT_FLOAT_EQ(f->frame()->height(), 40);
}

TEST_F(ButtonsTest, GraphicalButtonTintsItsImage) {
    ButtonOptions o;
    // A quarter of the 198 by 157 in the image's file name.
    o.fixedWidth = 49.5f;
    o.fixedHeight = 39.25f;
    o.text = "Back";
    auto b = kit->buttons.newGraphical(
        "images/back_button_198x157.png", [this] { ++actions; }, o);
    b->x = 50;
    b->y = 50;
    engine().stage().scenes().insert(b);
    auto image = std::static_pointer_cast<eng::Image>(b->frame());
    EXPECT_TRUE(image->texture());
    EXPECT_FLOAT_EQ(image->width(), 49.5f);
    EXPECT_EQ(b->name, "Back");
    touch(TouchPhase::kBegan, 50, 50);
    EXPECT_TRUE(sameColor(image->fill, game::colors::kGray));
    touch(TouchPhase::kEnded, 50, 50);
    advance(40);
    EXPECT_TRUE(sameColor(image->fill, game::colors::kWhite));
    EXPECT_EQ(actions, 1);
    // Without a text option the image path serves as the name.
    auto unnamed = kit->buttons.newGraphical("images/back_button_198x157.png", [] {});
    EXPECT_EQ(unnamed->name, "images/back_button_198x157.png");
}
