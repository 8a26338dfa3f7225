// The alert dialog: modal, answered by its buttons (tapped or pressed by automation), one at a
// time.
#include "engine/alert.hpp"

#include <gtest/gtest.h>

#include "engine/video.hpp"
#include "support/headless_video.hpp"
#include "support/touch_catcher.hpp"

namespace {

using eng::TouchPhase;

// Drives the alert on a bare stage, with no game process. The alert is built on the stage and the
// video, so it is declared after both and destroyed before them. Callbacks write to answers, which
// the tests compare as one ordered list.
struct AlertTest : ::testing::Test {
    std::unique_ptr<eng::Video> video;
    eng::Stage stage;
    std::unique_ptr<eng::Alert> alert;
    std::vector<std::string> answers;
    int underTouches = 0;

    void SetUp() override {
        video = testing_support::headlessVideo();
        // The alert is given *video, so a missing video must stop the set-up here.
        ASSERT_TRUE(video);
        alert = std::make_unique<eng::Alert>(stage, *video);
        // The catcher sits among the scenes, below the system layer that holds the dialog, and
        // counts each touch that gets through to it.
        stage.scenes().insert(testing_support::touchCatcher(underTouches));
    }

    // Gives a callback that notes who was answered and with which button, as in "exit:2". The name
    // is captured by value because the callback runs long after the argument is gone.
    eng::Alert::Callback record(const std::string& who) {
        return [this, who](int button) { answers.push_back(who + ":" + std::to_string(button)); };
    }

    // Sends one event twice: first as the press, with the phase it is constructed with, then as
    // the release. xStart and yStart keep the point of the press while x and y move to the
    // release, so a finger sliding off a button can be played.
    void tap(float x, float y, float upX, float upY) {
        eng::TouchEvent e;
        e.x = e.xStart = x;
        e.y = e.yStart = y;
        stage.dispatchTouch(e);
        e.phase = TouchPhase::kEnded;
        e.x = upX;
        e.y = upY;
        stage.dispatchTouch(e);
    }

    // The content bounds of the visible object of that kind and name (or text).
    eng::ObjectInfo find(const std::string& kind, const std::string& nameOrText) {
        // The first match in the stage's order wins, by name or by text.
        for (const auto& info : stage.describeVisible())
            if (info.kind == kind && (info.name == nameOrText || info.text == nameOrText))
                return info;
        // ADD_FAILURE is used because ASSERT cannot return from a function with a result. The
        // caller goes on with an empty ObjectInfo, and the test still fails.
        ADD_FAILURE() << "no " << kind << " " << nameOrText;
        return {};
    }

    // Taps at the centre of the button's group, which is named after its label.
    void tapButton(const std::string& label) {
        const eng::ObjectInfo b = find("group", "alert button " + label);
        const float x = b.x + b.width / 2, y = b.y + b.height / 2;
        tap(x, y, x, y);
    }
};

}  // namespace

TEST_F(AlertTest, ShowsAModalDialogAnsweredByItsButtons) {
    alert->show("Exit Game", "Are you sure?", {"No", "Yes"}, record("exit"));
    // Checked before current() is dereferenced below.
    ASSERT_TRUE(alert->current());
    EXPECT_EQ(alert->current()->title, "Exit Game");
    EXPECT_EQ(alert->current()->message, "Are you sure?");
    EXPECT_EQ(alert->current()->buttons, (std::vector<std::string>{"No", "Yes"}));
    EXPECT_EQ(find("text", "Are you sure?").kind, "text");
    const eng::ObjectInfo no = find("group", "alert button No");
    const eng::ObjectInfo yes = find("group", "alert button Yes");
    // The one unit of slack allows for buttons whose edges meet.
    EXPECT_LT(no.x + no.width, yes.x + 1);  // side by side, in order
    EXPECT_FLOAT_EQ(no.y, yes.y);

    // Outside the buttons, touches go nowhere: not to the scene below either.
    tap(10, 10, 10, 10);
    tap(160, 240, 160, 240);
    EXPECT_EQ(underTouches, 0);
    EXPECT_TRUE(answers.empty());
    // Down on a button and up elsewhere is no press.
    tap(yes.x + 5, yes.y + 5, 10, 10);
    EXPECT_TRUE(answers.empty());

    tapButton("Yes");
    // Buttons are numbered from 1 in the order given to show(), so "Yes" in {"No", "Yes"} is 2.
    EXPECT_EQ(answers, std::vector<std::string>{"exit:2"});
    EXPECT_FALSE(alert->current());
    EXPECT_EQ(stage.system().numChildren(), 0u);
    tap(10, 10, 10, 10);
    // One tap counts as 2, since the press and the release both reach the catcher. The count was
    // still 0 after the earlier taps.
    EXPECT_EQ(underTouches, 2);  // the screen answers again
}

TEST_F(AlertTest, AlertsWaitTheirTurn) {
    alert->show("First", "", {"OK"}, record("first"));
    // The callback shows another alert while the third is waiting. The new one must join the end
    // of the queue, neither jumping ahead nor being lost because an answer is being handled.
    alert->show("Second", "", {}, [this](int button) {
        answers.push_back("second:" + std::to_string(button));
        alert->show("Fourth", "", {"OK"}, record("fourth"));  // behind the third
    });
    alert->show("Third", "", {"A", "B", "C"}, record("third"));
    EXPECT_EQ(alert->current()->title, "First");
    // The alert on screen is not counted, so three shown leave two waiting.
    EXPECT_EQ(alert->waiting(), 2u);
    // A label the current dialog does not have is refused, and the dialog stays up.
    EXPECT_FALSE(alert->press("Cancel"));

    EXPECT_TRUE(alert->press("OK"));
    EXPECT_EQ(alert->current()->title, "Second");
    // An empty list of buttons still gives a single OK, so no dialog is left without an answer. It
    // counts as button 1.
    EXPECT_EQ(alert->current()->buttons, std::vector<std::string>{"OK"});
    EXPECT_EQ(stage.system().numChildren(), 1u);  // one dialog at a time
    tapButton("OK");
    EXPECT_EQ(alert->current()->title, "Third");
    EXPECT_TRUE(alert->press("C"));
    EXPECT_EQ(alert->current()->title, "Fourth");
    // Dismissing answers the callback with 0, which no button can give as they start at 1. It
    // returns false when nothing is showing.
    EXPECT_TRUE(alert->dismiss());
    EXPECT_FALSE(alert->current());
    EXPECT_FALSE(alert->dismiss());
    EXPECT_EQ(answers, (std::vector<std::string>{"first:1", "second:1", "third:3", "fourth:0"}));
}

TEST_F(AlertTest, LongLabelsAreStackedAndTheDialogIsDrawn) {
    alert->show("Rate Glimmerlo now.", "Thanks for your support!",
                {"Rate Now", "Later", "Don't ask again"}, record("rate"));
    const eng::ObjectInfo first = find("group", "alert button Rate Now");
    const eng::ObjectInfo last = find("group", "alert button Don't ask again");
    // The same x and a clearly lower y mean one column. With three buttons, the last lies more
    // than 80 units below the first.
    EXPECT_FLOAT_EQ(first.x, last.x);
    EXPECT_GT(last.y, first.y + 80);
    tapButton("Don't ask again");
    EXPECT_EQ(answers, std::vector<std::string>{"rate:3"});

    alert->show("Discount!", "", {"OK"}, nullptr);
    // The pixels read back are those of the last render, so the stage has to be drawn after the
    // alert is shown.
    video->render(stage);
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(video->readPixels(px, &w, &h));
    const eng::ObjectInfo ok = find("group", "alert button OK");
    // The panel is white; the scene around it is dimmed from white to grey.
    const auto at = [&](float x, float y) { return px[static_cast<int>(y * 2) * w + int(x * 2)]; };
    // The picture has two pixels to a stage unit, so the point (5, 5) is read at px[10 * w + 10].
    // The mask drops the top byte and leaves the colour.
    EXPECT_EQ(at(ok.x + 3, ok.y + 3) & 0xFFFFFF, 0xFFFFFFu);
    const uint32_t dimmed = at(5, 5);
    // The scene is white, and 255 * 0.6 is 153, so the dialog's shade takes away 40 percent of the
    // light. The margin of 3 allows for rounding.
    EXPECT_NEAR(static_cast<int>(dimmed & 255), 153, 3);
    EXPECT_TRUE(alert->press("OK"));  // a callback is optional
}
