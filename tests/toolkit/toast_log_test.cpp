/*
 * Checks the two on-screen message helpers, the toast and the log. A toast is a single message:
 * showing another takes the place of the current one, and hiding fades it out. Log lines pile up
 * in numbered slots down the screen, each with a fade of its own. Both put groups in the overlay
 * layer of the stage, so the tests find the text and the box by type among a group's children and
 * use advance to look into the fades.
 */
#include "support/toolkit_modules.hpp"
#include "support/touch_catcher.hpp"
#include "toolkit/colors.hpp"

using eng::TouchPhase;
using game::LogOptions;
using game::ToastOptions;

namespace {
// Gives the first text among the direct children, or null if there is none; tests that dereference
// the result at once rely on the group having one.
std::shared_ptr<eng::Text> textOf(const eng::Group& g) {
    for (const auto& c : g.children())
        if (auto t = std::dynamic_pointer_cast<eng::Text>(c)) return t;
    return nullptr;
}
std::shared_ptr<eng::Rect> boxOf(const eng::Group& g) {
    for (const auto& c : g.children())
        if (auto r = std::dynamic_pointer_cast<eng::Rect>(c)) return r;
    return nullptr;
}
// Accepts null. A test may still hold a group that has left the stage, so a valid pointer says
// nothing about its being shown.
bool onStage(eng::Engine& e, const std::shared_ptr<eng::Group>& g) {
    return g && e.stage().contains(*g);
}
}  // namespace

using ToastTest = testing_support::ToolkitFixture;

// The box is sized from the text, 32 wider and 8 taller, so it follows the message and the font.
// Without options the toast sits a fifth of the screen height below the top.
TEST_F(ToastTest, LayoutFromTheSkin) {
    kit->toast.show("Logged into FB");
    auto t = kit->toast.current();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->name, "toast");
    EXPECT_FLOAT_EQ(t->x, static_cast<float>(kit->screen.centerX));
    EXPECT_FLOAT_EQ(t->y, static_cast<float>(kit->screen.screenTop + kit->screen.screenHeight / 5));
    auto text = textOf(*t);
    auto box = boxOf(*t);
    ASSERT_TRUE(text && box);
    EXPECT_EQ(text->text(), "Logged into FB");
    EXPECT_FLOAT_EQ(text->style().size, 16);
    EXPECT_FLOAT_EQ(box->width(), text->width() + 32);
    EXPECT_FLOAT_EQ(box->height(), text->height() + 8);
    EXPECT_FLOAT_EQ(box->strokeWidth, 2);
    EXPECT_FLOAT_EQ(box->cornerRadius, 8);
    EXPECT_FLOAT_EQ(box->strokeColor.r, game::colors::kLightGray.r);
    EXPECT_FLOAT_EQ(box->fill.r, game::colors::kBlack.r);
    // Over everything present: a popup made before it lies beneath.
    EXPECT_EQ(engine().stage().overlay().children().back(), t);
}

TEST_F(ToastTest, ReplacingRemovesAtOnceAndCancelsTheOldHide) {
    ToastOptions timed;
    timed.time = 1000;
    kit->toast.show("first", timed);
    auto first = kit->toast.current();
    advance(500);
    kit->toast.show("second");
    auto second = kit->toast.current();
    EXPECT_FALSE(onStage(engine(), first));
    // This is 1500 ms in all. A hide timer left over from the first toast would have fired at 1000
    // and taken down the second.
    advance(1000);  // the first one's hide time has passed
    EXPECT_TRUE(onStage(engine(), second));
    EXPECT_FLOAT_EQ(second->alpha, 1);
    advance(5000);
    EXPECT_TRUE(onStage(engine(), second));  // no time: stays
    kit->toast.hide();
    // Halfway through a fade of 200 ms the opacity is near one half; the wide range allows for
    // frame steps. The 117 ms after that pass the end of the fade.
    advance(100);
    EXPECT_GT(second->alpha, 0.3f);
    EXPECT_LT(second->alpha, 0.7f);
    advance(117);
    EXPECT_FALSE(onStage(engine(), second));
    EXPECT_FALSE(kit->toast.current());
    kit->toast.hide();  // none: nothing happens
}

// The old toast starts to fade at 100 ms and is caught in the middle at 200. Showing a new one
// must remove it at once and drop its pending end step, due at 300, so that this step cannot touch
// the new toast.
TEST_F(ToastTest, ShownWhileTheOldOneFades) {
    ToastOptions timed;
    timed.time = 100;
    kit->toast.show("fading", timed);
    auto old = kit->toast.current();
    advance(200);  // fading now
    ASSERT_LT(old->alpha, 1);
    kit->toast.show("new");
    auto fresh = kit->toast.current();
    EXPECT_FALSE(onStage(engine(), old));
    advance(500);  // the old fade would have ended by now
    EXPECT_TRUE(onStage(engine(), fresh));
    EXPECT_FLOAT_EQ(fresh->alpha, 1);
}

TEST_F(ToastTest, HideTwiceRestartsTheFadeFromWhereItIs) {
    kit->toast.show("x");
    auto t = kit->toast.current();
    kit->toast.hide();
    advance(100);
    float halfway = t->alpha;
    kit->toast.hide();
    // By now 217 ms have passed since the first hide and its own fade would be over, so a toast
    // still present shows that the second call replaced it.
    advance(117);
    EXPECT_TRUE(onStage(engine(), t));  // a fresh 200 ms from the present opacity
    EXPECT_LT(t->alpha, halfway);
    advance(100);
    EXPECT_FALSE(onStage(engine(), t));
}

// With grow set the toast starts at a tenth of its size and reaches the asked scale in about 200
// ms. An offsetY takes the place of the default fifth of the screen height.
TEST_F(ToastTest, OptionsGrowSoundWidthAndColours) {
    ToastOptions o;
    o.grow = true;
    o.scale = 1.5f;
    o.sound = "popup";
    o.width = 120;
    o.textColor = game::colors::kGreen;
    o.offsetY = 50;
    kit->toast.show("A rather long message that must wrap", o);
    auto t = kit->toast.current();
    EXPECT_FLOAT_EQ(t->xScale, 0.1f);
    advance(217);
    EXPECT_FLOAT_EQ(t->xScale, 1.5f);
    auto text = textOf(*t);
    EXPECT_LE(text->width(), 120);
    EXPECT_GT(text->height(), 16 * 1.5);  // more than one line
    EXPECT_FLOAT_EQ(text->color.r, game::colors::kGreen.r);
    EXPECT_FLOAT_EQ(t->y, static_cast<float>(kit->screen.screenTop + 50));
    auto plays = audio->callsOf("play");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_NE(plays[0].sound.find("MessagePromptDing"), std::string::npos);
}

TEST_F(ToastTest, WatchDoublesTheTextButNotTheBoxDefaults) {
    // The toolkit has to be started again for a watch, since the device is known from the model
    // given at the start.
    start("android,model=SM-V700");
    ASSERT_TRUE(kit->config.device.isGear);
    kit->toast.show("gear");
    auto t = kit->toast.current();
    EXPECT_FLOAT_EQ(textOf(*t)->style().size, 32);
    EXPECT_FLOAT_EQ(boxOf(*t)->strokeWidth, 2);
    EXPECT_FLOAT_EQ(boxOf(*t)->cornerRadius, 8);
    // A watch gets 8 log slots, against the 18 that the wrapping test below runs through.
    EXPECT_EQ(kit->log.slotCount(), 8);
}

class LogTest : public testing_support::ToolkitFixture {
  protected:
    // Lines come in the order of the overlay's children, so index 0 is the oldest one still shown.
    // The unchecked cast relies on the name "log" being given to groups alone.
    std::vector<std::shared_ptr<eng::Group>> lines() {
        std::vector<std::shared_ptr<eng::Group>> out;
        for (const auto& c : engine().stage().overlay().children())
            if (c->name == "log") out.push_back(std::static_pointer_cast<eng::Group>(c));
        return out;
    }
};

TEST_F(LogTest, NumberedLinesInSlotsThatWrap) {
    testing::internal::CaptureStderr();
    for (int i = 1; i <= 19; ++i) kit->log.show("line");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("1) line\n"), std::string::npos);
    EXPECT_NE(err.find("19) line\n"), std::string::npos);
    auto all = lines();
    ASSERT_EQ(all.size(), 19u);
    const auto& s = kit->screen;
    // The height is divided by 19, one more than the number of slots, so the last slot starts one
    // share above the bottom edge.
    auto slotY = [&](int slot) {
        return static_cast<float>(s.screenTop + s.screenHeight * slot / 19);
    };
    EXPECT_FLOAT_EQ(all[0]->y, slotY(1));
    EXPECT_FLOAT_EQ(all[17]->y, slotY(18));
    EXPECT_FLOAT_EQ(all[18]->y, slotY(1));  // the 19th line comes back to the top slot
    EXPECT_EQ(textOf(*all[18])->text(), "19) line");
    EXPECT_EQ(kit->log.slot(), 1);
    auto box = boxOf(*all[0]);
    auto text = textOf(*all[0]);
    EXPECT_FLOAT_EQ(box->width(), text->width() + 13.5f);
    EXPECT_FLOAT_EQ(box->height(), text->height() + 6.75f);
    EXPECT_FLOAT_EQ(box->cornerRadius, 4.5f);
    EXPECT_FLOAT_EQ(box->strokeWidth, 1);
    EXPECT_FLOAT_EQ(box->fill.b, game::colors::kVeryDarkBlue.b);
}

// A given pos sets the number of the line, and counting goes on from it: 5 is followed by 6. With
// dontPrint nothing reaches stderr, but the line still appears on the screen.
TEST_F(LogTest, PosDontPrintAndColours) {
    LogOptions o;
    o.pos = 5;
    o.dontPrint = true;
    o.textColor = game::colors::kYellow;
    testing::internal::CaptureStderr();
    kit->log.show("quiet", o);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(textOf(*lines()[0])->text(), "5) quiet");
    EXPECT_FLOAT_EQ(textOf(*lines()[0])->color.b, 0);
    testing::internal::CaptureStderr();
    kit->log.show("next");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "6) next\n");
    EXPECT_EQ(kit->log.slot(), 6);
}

// By default a line lasts 10 s: 2 s at full opacity, then 8 s of fading. At 5984 ms it has faded
// for 3984 of 8000, which leaves about 0.502, and at 10084 ms it is gone. A time of 0 means no
// fade at all.
TEST_F(LogTest, FadesAfterAFifthOfItsTimeAndTapsRemove) {
    testing::internal::CaptureStderr();
    kit->log.show("fades");
    LogOptions forever;
    forever.time = 0;
    kit->log.show("stays", forever);
    testing::internal::GetCapturedStderr();
    auto fades = lines()[0], stays = lines()[1];
    advance(1984);
    EXPECT_FLOAT_EQ(fades->alpha, 1);
    advance(4000);  // 6 s: halfway through the 8 s fade
    EXPECT_NEAR(fades->alpha, 0.5, 0.01);
    advance(4100);
    EXPECT_FALSE(engine().stage().contains(*fades));
    advance(60000);
    EXPECT_TRUE(engine().stage().contains(*stays));
    EXPECT_FLOAT_EQ(stays->alpha, 1);
    // A tap removes it and nothing beneath gets the touch.
    int beneath = 0;
    // The catcher counts touches in the scenes layer, which lies under the overlay; its count
    // stays 0 if the line consumes the touch.
    engine().stage().scenes().insert(testing_support::touchCatcher(beneath));
    float x = stays->x, y = stays->y;
    EXPECT_TRUE(touch(TouchPhase::kBegan, x, y));
    EXPECT_FALSE(engine().stage().contains(*stays));
    EXPECT_EQ(beneath, 0);
}
