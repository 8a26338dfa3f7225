/*
 * Checks that an engine Scope ties timers, transitions and listeners to an owner, so that
 * cancelling or destroying the scope stops them all. The fixture builds a full engine from test
 * doubles, injects input events and steps the engine so that they are handled. Callbacks write to
 * one shared log, and the tests count its entries after advancing engine time. The Screen scene
 * shows the intended pattern: start work through the scope in create() and show(), and cancel it
 * in the first phase of hide().
 */
#include "engine/scope.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/scene.hpp"
#include "engine/stage.hpp"
#include "support/engine_doubles.hpp"

namespace {

using Log = std::vector<std::string>;

struct ScopeFixture : ::testing::Test, testing_support::EngineDoubles {
    std::unique_ptr<eng::Engine> engine;
    Log log;

    void SetUp() override {
        std::string error;
        // The error text is filled in by create() and printed by the assertion, so a failed start
        // explains itself instead of crashing on a null engine later.
        engine = eng::Engine::create(engineOptions(), &error);
        ASSERT_TRUE(engine) << error;
    }

    // Injecting only hands the event over; the step that follows is what lets the listeners see it
    // before the helper returns.
    void key(const std::string& name) {
        eng::InputEvent e;
        e.type = eng::InputEvent::Type::kKey;
        e.key.name = name;
        engine->inject(e);
        engine->step();
    }
    // No resume event follows, and the timers in the first test still run in the advance() that
    // comes after it.
    void suspend() {
        eng::InputEvent e;
        e.type = eng::InputEvent::Type::kSuspend;
        engine->inject(e);
        engine->step();
    }
    // Matches whole entries, so "first ping 1" is not counted for "first ping 2".
    int count(const std::string& entry) const {
        return int(std::count(log.begin(), log.end(), entry));
    }

    // A screen as the game writes them: what it starts goes through its scope, which it cancels
    // as it starts to hide.
    struct Screen : eng::Scene {
        ScopeFixture& f;
        // Lives inside the screen, so the work it holds cannot outlast the screen whose this
        // pointer the callbacks capture.
        eng::Scope scope;
        std::shared_ptr<eng::Rect> box = std::make_shared<eng::Rect>(10, 10);
        explicit Screen(ScopeFixture& fixture) : f(fixture), scope(*fixture.engine) {}

        void create(eng::Group& view) override {
            view.insert(box);
            // Started before the screen is on show, so cancelling has to cover work from create()
            // as well as from show().
            scope.timer(200, [this](int) { f.log.push_back(name() + " create timer"); });
        }
        void show(eng::Phase phase) override {
            // The "will" phase is skipped, otherwise all of this would be started twice for each
            // showing.
            if (phase != eng::Phase::kDid) return;
            auto& timers = f.engine->timers();
            // The first "ping" is replaced by name but still fires; the second is cut off.
            scope.stash("ping", timers.performWithDelay(
                                    50, [this](int) { f.log.push_back(name() + " ping 1"); }));
            scope.stash("ping", timers.performWithDelay(
                                    400, [this](int) { f.log.push_back(name() + " ping 2"); }));
            // Takes a full second, so it is still under way when the first test leaves the screen.
            scope.stash("slide", f.engine->transitions().to(box, eng::TweenProps().setX(300),
                                                            eng::TransitionOptions(1000)));
            scope.onFrame([this](const eng::FrameEvent&) { f.log.push_back(name() + " frame"); });
            scope.onKey([this](const eng::KeyEvent&) {
                f.log.push_back(name() + " key");
                return false;
            });
            scope.onApp([this](eng::AppEvent) { f.log.push_back(name() + " app"); });
        }
        void hide(eng::Phase phase) override {
            // Cancels in the "will" phase because callbacks would otherwise go on firing through
            // the rest of the change.
            if (phase == eng::Phase::kWill) scope.cancelAll();
        }
    };
};

TEST_F(ScopeFixture, HidingAScreenCancelsEverythingItStartedAndNothingTheNextOneStarted) {
    auto& scenes = engine->scenes();
    for (const char* name : {"first", "second"})
        scenes.registerScene(name, [this] { return std::make_unique<Screen>(*this); });
    ASSERT_TRUE(scenes.gotoScene("first"));
    // The pointer is used again after the switch to "second", which works because nothing in this
    // test removes hidden scenes.
    auto* first = static_cast<Screen*>(scenes.find("first"));
    // At 100 ms ping 1 (50 ms) has fired, while the create timer (200 ms), ping 2 (400 ms) and the
    // slide (1000 ms) are still waiting to be cancelled.
    engine->advance(100);
    EXPECT_EQ(count("first ping 1"), 1) << "replaced by name, it runs on";
    log.clear();
    key("a");
    suspend();
    EXPECT_EQ(count("first key"), 1);
    EXPECT_EQ(count("first app"), 1);
    EXPECT_GT(first->scope.runningCount(), 0u);

    // The next screen is made, and starts its own work, before this one hides.
    ASSERT_TRUE(scenes.gotoScene("second"));
    // Zero here while the second screen's timers are live shows that each scope tracks its own
    // work, although both use the same engine.
    EXPECT_EQ(first->scope.runningCount(), 0u);
    const float x = first->box->x;
    log.clear();
    // Longer than every delay in Screen, so anything of the first screen that had escaped
    // cancelling would show up in the log or move the box on towards 300.
    engine->advance(1500);
    key("b");
    suspend();
    for (const char* gone :
         {"first create timer", "first ping 2", "first frame", "first key", "first app"})
        EXPECT_EQ(count(gone), 0) << gone;
    EXPECT_FLOAT_EQ(first->box->x, x) << "its slide stopped where it was";
    EXPECT_EQ(count("second create timer"), 1);
    EXPECT_EQ(count("second ping 1"), 1);
    EXPECT_EQ(count("second ping 2"), 1);
    EXPECT_EQ(count("second key"), 1);
    EXPECT_EQ(count("second app"), 1);
    EXPECT_GT(count("second frame"), 0);
}

TEST_F(ScopeFixture, ReplaceCancelsTheEarlierWorkUnderTheName) {
    eng::Scope scope(*engine);
    // Both delays lie within the 200 ms advanced below, so a missing "1" means that the first
    // timer was cancelled and not merely late. stash() would have let it fire.
    scope.replace("tick",
                  engine->timers().performWithDelay(50, [this](int) { log.push_back("1"); }));
    scope.replace("tick",
                  engine->timers().performWithDelay(60, [this](int) { log.push_back("2"); }));
    auto box = std::make_shared<eng::Rect>(10, 10);
    engine->stage().scenes().insert(box);
    // The two moves change different properties. The second could not hide the first by
    // overwriting it, so x staying at 0 proves that the first was stopped.
    scope.replace("move", engine->transitions().to(box, eng::TweenProps().setX(100),
                                                   eng::TransitionOptions(100)));
    scope.replace("move", engine->transitions().to(box, eng::TweenProps().setY(100),
                                                   eng::TransitionOptions(100)));
    engine->advance(200);
    EXPECT_EQ(log, Log{"2"});
    EXPECT_FLOAT_EQ(box->x, 0);
    EXPECT_FLOAT_EQ(box->y, 100);
}

TEST_F(ScopeFixture, AScopeThatGoesTakesItsWorkWithIt) {
    {
        // The inner block ends the scope's life before any time passes, so its destructor alone
        // has to cancel the timer and both listeners.
        eng::Scope scope(*engine);
        scope.timer(
            10, [this](int) { log.push_back("timer"); }, 0);
        scope.onFrame([this](const eng::FrameEvent&) { log.push_back("frame"); });
        scope.onKey([this](const eng::KeyEvent&) {
            log.push_back("key");
            return true;
        });
    }
    engine->advance(100);
    key("a");
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(engine->timers().pendingCount(), 0u);
}

// A long-lived scope forgets what has ended, and still cancels what runs.
TEST_F(ScopeFixture, EndedWorkIsForgottenAndRunningWorkKept) {
    eng::Scope scope(*engine);
    // Zero-delay timers are over within the next 50 ms, which gives the scope 200 ended entries to
    // drop; the second batch does the same with a live timer among them.
    for (int i = 0; i < 200; ++i) scope.timer(0, [](int) {});
    // Due at 1000 ms, and just 100 ms pass before the count, so this is the one piece of work
    // still running.
    auto forever = scope.timer(1000, [this](int) { log.push_back("late"); });
    engine->advance(50);
    for (int i = 0; i < 200; ++i) scope.timer(0, [](int) {});
    engine->advance(50);
    EXPECT_EQ(scope.runningCount(), 1u);
    scope.cancelAll();
    EXPECT_FALSE(engine->timers().isPending(forever));
    // Goes past the 1000 ms mark, where the cancelled timer would have logged "late".
    engine->advance(2000);
    EXPECT_TRUE(log.empty());
}

}  // namespace
