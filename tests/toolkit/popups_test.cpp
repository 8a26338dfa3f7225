/*
 * Drives the popup stack through the toolkit fixture and checks what is left on the stack and on
 * the stage. Popups are pushed by hand, built from PopupOptions or made by showModalText, then
 * closed by code, by pop(true) standing for the back key, or by simulated taps. Layout tests read
 * the finished positions, while the others count callbacks and check that a popup has gone before
 * its callback runs.
 */
#include "support/toolkit_modules.hpp"
#include "support/touch_catcher.hpp"

using eng::TouchPhase;
using game::Popup;
using game::PopupOptions;

class PopupsTest : public testing_support::ToolkitFixture {
  protected:
    void SetUp() override {
        advance(1000);  // clear of the buttons' double-activation guard
    }
    // A tap in the middle of a button, and time for its action.
    void press(const std::shared_ptr<game::Button>& b) {
        // The tap is aimed at the bounds in content coordinates, so it lands on the button
        // wherever its parent groups have been moved.
        eng::Bounds box = b->contentBounds();
        float x = (box.xMin + box.xMax) / 2, y = (box.yMin + box.yMax) / 2;
        touch(TouchPhase::kBegan, x, y);
        touch(TouchPhase::kEnded, x, y);
        advance(50);
    }
    // Goes round newPopup: a bare Popup is put in the overlay and then pushed, so the stack can be
    // tested with no buttons or options involved. Both steps are needed, since the tests look at
    // the stage and at the stack separately.
    std::shared_ptr<Popup> plainPopup(const std::string& type) {
        auto p = std::make_shared<Popup>();
        p->type = type;
        engine().stage().overlay().insert(p);
        kit->popups.push(p);
        return p;
    }
    bool shown(const std::shared_ptr<eng::DisplayObject>& obj) {
        return obj && engine().stage().contains(*obj);
    }
};

TEST_F(PopupsTest, BackKeyTakesTheTopOneAtATime) {
    auto& popups = kit->popups;
    std::vector<std::string> popped;
    auto lower = plainPopup("lower");
    auto upper = plainPopup("upper");
    // An empty optional equals neither true nor false, so the later comparison with true holds
    // only if onPopped ran and was handed the argument of pop.
    std::optional<bool> flag;
    upper->onPopped = [&](std::optional<bool> f) {
        flag = f;
        popped.push_back("upper");
    };
    EXPECT_EQ(popups.numPopupsShowing(), 2u);
    EXPECT_EQ(popups.getTypeOfTopPopup(), "upper");
    popups.pop(true);
    EXPECT_EQ(flag, std::optional<bool>(true));
    EXPECT_FALSE(shown(upper));
    EXPECT_TRUE(shown(lower));
    EXPECT_EQ(popups.getTopPopup(), lower);
    popups.pop(true);
    EXPECT_EQ(popups.numPopupsShowing(), 0u);
    // On an empty stack the type is empty and the top popup is null, so callers have to test for
    // both.
    EXPECT_FALSE(popups.getTypeOfTopPopup());
    EXPECT_EQ(popups.getTopPopup(), nullptr);
}

TEST_F(PopupsTest, PopOnAnEmptyStackOnlySaysSo) {
    testing::internal::CaptureStderr();
    kit->popups.pop();
    kit->popups.pop(true);
    kit->popups.pop(false);
    std::string err = testing::internal::GetCapturedStderr();
    const std::string line = "popups.pop() called but #popupStack==0, usedHardwareBackButton=";
    // Searching for the three lines as one string also fixes their order and allows nothing
    // between them. A call with no argument reports nil, which is kept apart from an explicit
    // false.
    EXPECT_NE(err.find(line + "nil\n" + line + "true\n" + line + "false\n"), std::string::npos);
}

TEST_F(PopupsTest, CloseOfALowerPopupRemovesTheTop) {
    PopupOptions o;
    o.type = "first";
    auto first = kit->popups.newPopup(o);
    o.type = "second";
    auto second = kit->popups.newPopup(o);
    // close() is called on the lower popup, yet second and its dimmer are what go: closing takes
    // the top of the stack, not the object it is called on. Anyone holding an older popup must
    // reckon with that.
    first->close();
    EXPECT_EQ(kit->popups.getTypeOfTopPopup(), "first");
    EXPECT_FALSE(shown(second));
    EXPECT_FALSE(shown(second->dimming));
    EXPECT_TRUE(shown(first));
    kit->popups.popOffAll(false);
    EXPECT_EQ(kit->popups.numPopupsShowing(), 0u);
    EXPECT_FALSE(shown(first->dimming));
}

TEST_F(PopupsTest, GenericLayoutTitleTextOkAndCancel) {
    PopupOptions o;
    o.type = "question";
    o.title = "A title";
    o.text = "Some words of body text that wrap onto more than one line";
    o.cancelText = "Cancel";
    auto p = kit->popups.newPopup(o);
    EXPECT_EQ(p->name, "question");
    const auto& s = kit->screen;
    float cx = static_cast<float>(s.centerX), cy = static_cast<float>(s.centerY);
    // Dimmer: the whole screen, black at 0.1, directly beneath the popup, swallowing touches.
    auto dim = std::static_pointer_cast<eng::Rect>(p->dimming);
    EXPECT_FLOAT_EQ(dim->width(), static_cast<float>(s.screenWidth));
    EXPECT_FLOAT_EQ(dim->alpha, 0.1f);
    auto& overlay = engine().stage().overlay();
    EXPECT_EQ(overlay.indexOf(*dim) + 1, overlay.indexOf(*p));
    EXPECT_EQ(overlay.children().back(), p);
    // Blocks from the top down, in order: title, text, then the buttons side by side.
    auto title = p->title->contentBounds();
    auto text = p->text->contentBounds();
    auto ok = p->okBtn, cancel = p->cancelBtn;
    ASSERT_TRUE(ok && cancel);
    EXPECT_LT(title.yMax, text.yMin);
    // The added 1 lets the text reach up to one unit into the button's bounds.
    EXPECT_LT(text.yMax, ok->contentBounds().yMin + 1);
    EXPECT_LE(p->text->width(), 200);
    // With both buttons present they stand 60 units either side of the centre, Ok on the right.
    // For a centre at 160 that is 220 and 100.
    EXPECT_FLOAT_EQ(ok->x, cx + 60);
    EXPECT_FLOAT_EQ(cancel->x, cx - 60);
    EXPECT_FLOAT_EQ(ok->y, cancel->y);
    EXPECT_EQ(ok->name, "Ok");
    EXPECT_EQ(cancel->name, "Cancel");
    // The box is centred on the screen and holds the content with the margin.
    auto bg = p->bg;
    EXPECT_FLOAT_EQ(bg->x, cx);
    EXPECT_FLOAT_EQ(bg->y, cy);
    auto content = p->everythingGroup->contentBounds();
    // The 20 is the margin of both sides together.
    EXPECT_NEAR(bg->width(), content.width() + 20, 0.01);
    eng::Bounds box = bg->contentBounds();
    EXPECT_LT(box.yMin, title.yMin);
    EXPECT_GT(box.yMax, ok->contentBounds().yMax);
    // The vertical middles need to agree only within 12 units, unlike the width, which is checked
    // to 0.01.
    EXPECT_NEAR((box.yMin + box.yMax) / 2, (content.yMin + content.yMax) / 2, 12);
    EXPECT_FLOAT_EQ(bg->cornerRadius, 10);
    EXPECT_FLOAT_EQ(bg->strokeWidth, kit->skin.dialogStrokeWidth);
    EXPECT_FLOAT_EQ(bg->alpha, 0.9f);
    EXPECT_FLOAT_EQ(bg->fill.r, kit->skin.dialogFillColor.r);
    // Frameless buttons by default: invisible frames.
    EXPECT_FLOAT_EQ(ok->frame()->alpha, 0.005f);
    EXPECT_FLOAT_EQ(ok->options().fontSize, 18);
    // Touches beneath go nowhere.
    int beneath = 0;
    engine().stage().scenes().insert(testing_support::touchCatcher(beneath));
    // touch reports that the event was handled although the catcher in the scenes layer counts
    // nothing, so it was taken by something in front of that layer.
    EXPECT_TRUE(touch(TouchPhase::kBegan, 10, 10));
    EXPECT_EQ(beneath, 0);
}

TEST_F(PopupsTest, ButtonsCloseThenCallBack) {
    std::vector<std::string> order;
    PopupOptions o;
    o.text = "Sure?";
    o.cancelText = "No";
    o.okCallBackFn = [&] {
        // The stack size is read inside the callback, so "ok with 0" proves that the popup had
        // already left the stack when the callback ran.
        order.push_back("ok with " + std::to_string(kit->popups.numPopupsShowing()));
    };
    o.cancelCallBackFn = [&] { order.push_back("cancel"); };
    auto p = kit->popups.newPopup(o);
    press(p->okBtn);
    EXPECT_EQ(order, std::vector<std::string>{"ok with 0"});
    EXPECT_FALSE(shown(p));
    auto q = kit->popups.newPopup(o);
    press(q->cancelBtn);
    EXPECT_EQ(order.back(), "cancel");
    EXPECT_EQ(kit->popups.numPopupsShowing(), 0u);
}

TEST_F(PopupsTest, OkThatOpensAnotherPopupLeavesExactlyOne) {
    PopupOptions next;
    next.type = "next";
    PopupOptions o;
    o.type = "first";
    o.okCallBackFn = [&] { kit->popups.newPopup(next); };
    auto p = kit->popups.newPopup(o);
    // This depends on closing before calling back. In the opposite order the pop would take
    // "next", which is on top by then, and leave "first" showing.
    press(p->okBtn);
    EXPECT_EQ(kit->popups.numPopupsShowing(), 1u);
    EXPECT_EQ(kit->popups.getTypeOfTopPopup(), "next");
}

TEST_F(PopupsTest, NoButtonsAndDontPop) {
    PopupOptions bare;
    // An empty okText leaves out the Ok button, and with no cancelText there is no Cancel either,
    // so this popup has to be closed by code or the back key.
    bare.okText = "";
    bare.text = "Wait";
    auto p = kit->popups.newPopup(bare);
    EXPECT_FALSE(p->okBtn);
    EXPECT_FALSE(p->cancelBtn);
    kit->popups.pop(true);
    EXPECT_FALSE(shown(p));
    int calls = 0;
    PopupOptions stay;
    stay.dontPop = true;
    stay.okCallBackFn = [&] { ++calls; };
    auto q = kit->popups.newPopup(stay);
    press(q->okBtn);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(shown(q));  // the caller closes it
}

TEST_F(PopupsTest, FramedButtonsSitLowerAndOffsetsApply) {
    PopupOptions o;
    o.text = "x";
    o.cancelText = "c";
    o.okBtnFrameless = false;
    o.okXOffset = 5;
    o.cancelXOffset = -5;
    o.cancelYOffset = 7;
    // A copy that differs in the one flag, so whatever differs between the two layouts comes from
    // the frame.
    PopupOptions flat = o;
    flat.okBtnFrameless = true;
    auto framed = kit->popups.newPopup(o);
    auto middle = [](const std::shared_ptr<game::Button>& b) {
        eng::Bounds box = b->contentBounds();
        return (box.yMin + box.yMax) / 2;
    };
    // Measured before the pop and kept as plain numbers, to be compared with the second popup
    // later.
    float framedOk = middle(framed->okBtn), framedCancel = middle(framed->cancelBtn);
    float framedBox = framed->bg->height();
    kit->popups.pop();
    auto plain = kit->popups.newPopup(flat);
    float h = plain->okBtn->height();
    // The offsets add to the usual places: 60 + 5 for Ok and -60 - 5 for Cancel.
    EXPECT_FLOAT_EQ(plain->okBtn->x, static_cast<float>(kit->screen.centerX) + 65);
    EXPECT_FLOAT_EQ(plain->cancelBtn->x, static_cast<float>(kit->screen.centerX) - 65);
    EXPECT_FLOAT_EQ(plain->cancelBtn->y, plain->okBtn->y + 7);
    // A visible frame: a quarter of a button lower and half a button more box; the block is
    // then shifted up by half that growth.
    EXPECT_NEAR(framedBox - plain->bg->height(), h / 2, 0.01);
    // The shifts cancel out. With a button height of 40, the button goes down 10, the box grows by
    // 20 and the block moves up by 10, so the button's middle stays where it was.
    EXPECT_NEAR(framedOk - middle(plain->okBtn), 0, 0.01);
    EXPECT_NEAR(framedCancel - framedOk, 7, 0.01);
}

TEST_F(PopupsTest, LargeImagesShrinkInFivePercentSteps) {
    PopupOptions o;
    o.image = "images/vek_logo_glowing_1024.png";
    o.directory = eng::Area::kResources;
    o.imageScale = 1;
    o.okText = "";
    int touched = 0;
    o.imageCallBackFn = [&] { ++touched; };
    auto p = kit->popups.newPopup(o);
    auto image = p->image;
    ASSERT_TRUE(image);
    float scale = image->xScale;
    const auto& s = kit->screen;
    EXPECT_LE(image->width() * scale, s.screenWidth - 20);
    EXPECT_LE(image->height() * scale, s.screenHeight - 90);
    // One step less would not have fitted, and the scale is a power of 0.95.
    EXPECT_GT(image->width() * scale / 0.95f, s.screenWidth - 20);
    EXPECT_FLOAT_EQ(p->imageOrigXScale, scale);
    // Solves 0.95^n = scale for n, which must be a whole number: a scale of 0.9025 gives 2.
    double steps = std::log(scale) / std::log(0.95);
    EXPECT_NEAR(steps, std::round(steps), 1e-3);
    eng::Bounds b = image->contentBounds();
    // No kEnded follows: the image acts as soon as the touch begins, and the popup closes as well.
    touch(TouchPhase::kBegan, (b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    EXPECT_EQ(touched, 1);
    EXPECT_FALSE(shown(p));
}

TEST_F(PopupsTest, ModalTextAnswersOnceEitherWay) {
    int oks = 0, cancels = 0;
    auto p = kit->popups.showModalText(
        nullptr, "Awesome!|Post to Facebook that you solved correctly!", 220, 150, 200,
        [&] { ++cancels; }, false, [&] { ++oks; }, "Yes");
    ASSERT_TRUE(p);
    EXPECT_EQ(kit->popups.numPopupsShowing(), 1u);
    EXPECT_FLOAT_EQ(p->bg->width(), 220);
    EXPECT_FLOAT_EQ(p->bg->height(), 150);
    EXPECT_EQ(p->okBtn->name, "Yes");
    // The bar in the message is turned into a line break.
    EXPECT_NE(p->text->text().find("Awesome!\nPost"), std::string::npos);
    press(p->okBtn);
    EXPECT_EQ(oks, 1);
    // Closing through Ok also takes the popup off the stack, and that must not count as a cancel.
    EXPECT_EQ(cancels, 0);
    EXPECT_EQ(kit->popups.numPopupsShowing(), 0u);
    // The back key: the cancel callback.
    p = kit->popups.showModalText(
        nullptr, "Q", 220, 150, 200, [&] { ++cancels; }, false, [&] { ++oks; }, "Yes");
    kit->popups.pop(true);
    EXPECT_EQ(cancels, 1);
    // The dismiss button: the cancel callback, once.
    p = kit->popups.showModalText(
        nullptr, "Q", 220, 150, 200, [&] { ++cancels; }, false, [&] { ++oks; }, "Yes");
    press(p->cancelBtn);
    // One from the back key and one from this button. A total of 3 would mean that the button and
    // the removal of the popup had both reported the cancel.
    EXPECT_EQ(cancels, 2);
    EXPECT_EQ(oks, 1);
    EXPECT_EQ(kit->popups.numPopupsShowing(), 0u);
}
