/*
 * Drives a SceneManager on a virtual clock and checks the order of scene callbacks, the alpha of
 * the views during effects, and which scenes survive a change. The fixture registers factories
 * that build logging scenes, and these append a line for every callback to a log shared through
 * the fixture. A test asks for a scene, moves time with advance(), which ticks the clock and then
 * updates the manager, and compares the drained log with the expected sequence. A change without
 * an effect finishes inside gotoScene(), so those tests need no frames.
 */
#include "engine/scene.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/clock.hpp"
#include "engine/stage.hpp"

namespace {

// One frame at 60 Hz in milliseconds, about 16.67.
constexpr double kFrame = 1000.0 / 60;

// Members are built in declaration order, so clock and stage must stay above scenes, whose
// initialiser uses both.
struct SceneFixture : ::testing::Test {
    eng::Clock clock{eng::Clock::Mode::kVirtual};
    eng::Stage stage;
    eng::SceneManager scenes{stage.scenes(), clock};
    std::vector<std::string> log;
    // Optional hook run from inside Logged::show(), which lets a test call back into the manager
    // in the middle of a change. It is empty by default, so show() tests it before calling.
    std::function<void(const std::string&, eng::Phase)> onShow;

    struct Logged : eng::Scene {
        SceneFixture& f;
        explicit Logged(SceneFixture& fixture) : f(fixture) {}
        void create(eng::Group& view) override {
            view.insert(std::make_shared<eng::Rect>(320, 480));
            f.log.push_back(name() + " create");
        }
        void show(eng::Phase p) override {
            f.log.push_back(name() + (p == eng::Phase::kWill ? " show will" : " show did"));
            // The log line is pushed before the hook runs, so anything the hook causes, such as a
            // destroy, is logged after the show line.
            if (f.onShow) f.onShow(name(), p);
        }
        void hide(eng::Phase p) override {
            f.log.push_back(name() + (p == eng::Phase::kWill ? " hide will" : " hide did"));
        }
        void destroy() override { f.log.push_back(name() + " destroy"); }
    };

    void SetUp() override {
        // The factory builds a new Logged on each call, so a second "create" line for a name means
        // that the manager made the scene again.
        for (const char* name : {"scene_title", "scene_choose_level", "scene_question"})
            scenes.registerScene(name, [this] { return std::make_unique<Logged>(*this); });
    }

    // Runs whole frames until at least ms have passed. The 1e-6 margin absorbs rounding in the
    // summed frame times: 100 ms is 6 frames, and without the margin a sum a hair below 100 would
    // run a seventh.
    void advance(double ms) {
        for (double end = clock.nowMs() + ms; clock.nowMs() + 1e-6 < end;) {
            clock.tick(kFrame);
            scenes.update();
        }
    }
    // Returns the lines so far and leaves the log empty, so each check sees just what happened
    // since the previous one.
    std::vector<std::string> takeLog() { return std::exchange(log, {}); }
};

TEST_F(SceneFixture, PhasesRunInOrderAroundTheEffect) {
    ASSERT_TRUE(scenes.gotoScene("scene_title"));
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"scene_title create", "scene_title show will",
                                                   "scene_title show did"}));
    EXPECT_EQ(scenes.getSceneName("current"), "scene_title");
    EXPECT_EQ(scenes.getSceneName("previous"), "");

    ASSERT_TRUE(scenes.gotoScene("scene_choose_level", {eng::SceneOptions::Effect::kFade, 400}));
    // With an effect, the call itself runs the create and the two "will" phases; the "did" phases
    // wait for the end of the fade.
    EXPECT_EQ(takeLog(),
              (std::vector<std::string>{"scene_choose_level create", "scene_title hide will",
                                        "scene_choose_level show will"}));
    eng::Group& title = scenes.find("scene_title")->view();
    eng::Group& chooser = scenes.find("scene_choose_level")->view();
    // A fade of 400 ms spends its first 200 ms on the old scene and the rest on the new one. At
    // 100 ms the title is half gone and the chooser has not begun; at 300 ms the title is at 0 and
    // the chooser is half in.
    advance(100);
    EXPECT_NEAR(title.alpha, 0.5, 0.05);
    EXPECT_EQ(chooser.alpha, 0);
    advance(200);
    EXPECT_EQ(title.alpha, 0);
    EXPECT_NEAR(chooser.alpha, 0.5, 0.05);
    EXPECT_TRUE(log.empty()) << "nothing more until the effect is over";
    advance(100);
    EXPECT_EQ(takeLog(),
              (std::vector<std::string>{"scene_title hide did", "scene_choose_level show did"}));
    EXPECT_FALSE(title.isVisible);
    EXPECT_EQ(chooser.alpha, 1);
    EXPECT_EQ(scenes.getSceneName("previous"), "scene_title");
    EXPECT_EQ(stage.scenes().child(stage.scenes().numChildren() - 1).get(), &chooser)
        << "the new scene is on top";
}

TEST_F(SceneFixture, CrossFadeMovesBothAtOnce) {
    scenes.gotoScene("scene_title");
    scenes.gotoScene("scene_question", {eng::SceneOptions::Effect::kCrossFade, 300});
    // Half of 300 ms, so both views stand near 0.5 together, where a plain fade would have the old
    // one at 0. The tolerance of 0.06 is about one frame's share of the effect, 16.67 / 300.
    advance(150);
    EXPECT_NEAR(scenes.find("scene_title")->view().alpha, 0.5, 0.06);
    EXPECT_NEAR(scenes.find("scene_question")->view().alpha, 0.5, 0.06);
    advance(200);
    EXPECT_FALSE(scenes.isChanging());
    scenes.gotoScene("scene_title", {eng::SceneOptions::Effect::kFade, std::nan("")});
    EXPECT_FALSE(scenes.isChanging()) << "a time that is not a number changes at once";
}

TEST_F(SceneFixture, RemoveHiddenMakesAReturnCreateTheSceneAfresh) {
    // As the game's screens do: once shown, drop the hidden scenes.
    onShow = [this](const std::string&, eng::Phase p) {
        // Waits for the "did" phase, when the old scene has already had its "hide did" and counts
        // as hidden.
        if (p == eng::Phase::kDid) scenes.removeHidden();
    };
    scenes.gotoScene("scene_title");
    scenes.gotoScene("scene_choose_level");
    EXPECT_EQ(scenes.find("scene_title"), nullptr);
    EXPECT_EQ(stage.scenes().numChildren(), 1u);
    takeLog();
    scenes.gotoScene("scene_title");
    // The create line shows that the first title scene was really dropped. The destroy comes last
    // because removeHidden() is called from within the title's "show did".
    EXPECT_EQ(takeLog(),
              (std::vector<std::string>{"scene_title create", "scene_choose_level hide will",
                                        "scene_title show will", "scene_choose_level hide did",
                                        "scene_title show did", "scene_choose_level destroy"}));

    // Without removeHidden a hidden scene is shown again without a new create.
    onShow = nullptr;
    scenes.gotoScene("scene_question");
    scenes.gotoScene("scene_title");
    takeLog();
    scenes.gotoScene("scene_question");
    // A fresh create would be logged before "hide will", as in the sequence above, so finding
    // "hide will" at index 0 proves that the existing scene was used again.
    EXPECT_EQ(takeLog().at(0), "scene_title hide will");
}

TEST_F(SceneFixture, RequestsDuringAChangeWaitAndBadNamesAreRefused) {
    scenes.gotoScene("scene_title");
    scenes.gotoScene("scene_choose_level", {eng::SceneOptions::Effect::kFade, 200});
    scenes.gotoScene("scene_question");  // asked while fading
    EXPECT_EQ(scenes.getSceneName("current"), "scene_choose_level");
    // 250 ms outlasts the 200 ms fade, so the waiting request gets its turn in an update. It has
    // no effect of its own and is complete by the time advance() returns.
    advance(250);
    EXPECT_EQ(scenes.getSceneName("current"), "scene_question");
    EXPECT_EQ(scenes.getSceneName("previous"), "scene_choose_level");

    ::testing::internal::CaptureStderr();
    // An unknown name is refused with a message on stderr that contains the name, which is why the
    // stream is captured around these calls.
    EXPECT_FALSE(scenes.gotoScene("scene_nowhere"));
    EXPECT_FALSE(scenes.gotoScene("scene_question")) << "already there";
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("scene_nowhere"), std::string::npos);
    // An unknown kind of name gives an empty string, the same answer as a kind that has no scene.
    EXPECT_EQ(scenes.getSceneName("sideways"), "");
}

TEST_F(SceneFixture, OverlayHasItsOwnNameAndIsDestroyedWhenHidden) {
    scenes.gotoScene("scene_title");
    EXPECT_EQ(scenes.getSceneName("overlay"), "");
    ASSERT_TRUE(scenes.showOverlay("scene_question"));
    EXPECT_EQ(scenes.getSceneName("overlay"), "scene_question");
    EXPECT_EQ(scenes.getSceneName("current"), "scene_title");
    // The overlay is not the current scene, so this checks that removeHidden() spares it as well.
    scenes.removeHidden();
    EXPECT_NE(scenes.find("scene_question"), nullptr) << "an overlay on screen is not hidden";
    takeLog();
    scenes.hideOverlay();
    EXPECT_EQ(takeLog(),
              (std::vector<std::string>{"scene_question hide will", "scene_question hide did",
                                        "scene_question destroy"}));
    EXPECT_EQ(scenes.getSceneName("overlay"), "");
    advance(kFrame);
    EXPECT_EQ(stage.scenes().numChildren(), 1u);
}

}  // namespace

namespace {

// The end of a run: every scene goes at once, the one on screen and one in a change too, with its
// destroy() run first, and none can be made again.
TEST_F(SceneFixture, ClearDestroysEveryScene) {
    // Counts live instances through a reference to the test's local, so the test can tell that the
    // scene object was freed and not just taken off the stage.
    struct Counted : eng::Scene {
        int& alive;
        explicit Counted(int& counter) : alive(counter) { ++alive; }
        ~Counted() override { --alive; }
    };
    int alive = 0;
    scenes.registerScene("counted", [&alive] { return std::make_unique<Counted>(alive); });
    ASSERT_TRUE(scenes.gotoScene("counted"));
    ASSERT_TRUE(scenes.gotoScene("scene_title", {eng::SceneOptions::Effect::kFade, 400}));
    // 100 ms into a 400 ms fade both scenes exist: counted is on its way out and the title is
    // waiting to come in.
    advance(100);
    ASSERT_TRUE(scenes.isChanging());
    takeLog();
    scenes.clear();
    EXPECT_EQ(alive, 0);
    // Counted writes no log lines, so the title's is the only one expected; the freeing of counted
    // shows in alive instead.
    EXPECT_EQ(takeLog(), std::vector<std::string>{"scene_title destroy"});
    EXPECT_EQ(scenes.find("scene_title"), nullptr);
    EXPECT_EQ(scenes.getSceneName("current"), "");
    EXPECT_TRUE(stage.scenes().children().empty());
    // The name was registered in SetUp(), so the refusal comes from clear() and not from an
    // unknown name.
    EXPECT_FALSE(scenes.gotoScene("scene_title"));
}

}  // namespace
