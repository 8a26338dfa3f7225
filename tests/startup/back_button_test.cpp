/*
 * Checks how key events are turned into an action for the back key. A decider keeps state between
 * calls: a key-down is consumed and remembered, and a later key-up picks the action. Open popups
 * come first, then the app's own hook, then the scene.
 */
#include "startup/android_back_button.hpp"

#include <gtest/gtest.h>

using game::BackAction;
using game::BackKeyDecider;
using Phase = eng::KeyEvent::Phase;

namespace {
eng::KeyEvent key(const char* name, Phase phase) {
    return {name, phase};
}
// Stands for an app hook that leaves the key to the decider.
const std::function<bool()> no = [] { return false; };
}  // namespace

TEST(BackKey, KeyUpBeforeAnyKeyDownIsNotConsumed) {
    BackKeyDecider d;
    EXPECT_EQ(d.decide(key("back", Phase::kUp), 1, no, "scene_title"), BackAction::kPassOn);
    EXPECT_EQ(d.decide(key("back", Phase::kDown), 1, no, "scene_title"), BackAction::kConsume);
    EXPECT_EQ(d.decide(key("back", Phase::kUp), 1, no, "scene_title"), BackAction::kPopPopup);
}

TEST(BackKey, OtherKeysPassOn) {
    BackKeyDecider d;
    EXPECT_EQ(d.decide(key("a", Phase::kDown), 0, no, "scene_title"), BackAction::kPassOn);
    EXPECT_EQ(d.decide(key("a", Phase::kUp), 0, no, "scene_title"), BackAction::kPassOn);
}

TEST(BackKey, ByScreenAndPopups) {
    struct Case {
        size_t popups;
        const char* scene;
        BackAction action;
    } cases[] = {
        {0, "scene_title", BackAction::kExitDialog},
        {2, "scene_title", BackAction::kPopPopup},
        {0, "scene_choose_level", BackAction::kConsume},
        {0, "scene_question", BackAction::kConsume},
        {1, "scene_question", BackAction::kPopPopup},
    };
    for (const Case& c : cases) {
        // A new decider per row needs its own key-down, or the key-up would just be passed on.
        BackKeyDecider d;
        d.decide(key("back", Phase::kDown), c.popups, no, c.scene);
        EXPECT_EQ(d.decide(key("back", Phase::kUp), c.popups, no, c.scene), c.action) << c.scene;
    }
}

TEST(BackKey, AppHookIsAskedOnlyWithoutPopupsAndCanTakeTheKey) {
    int asked = 0;
    std::function<bool()> yes = [&] {
        ++asked;
        return true;
    };
    BackKeyDecider d;
    d.decide(key("back", Phase::kDown), 0, yes, "scene_title");
    // With one popup open the hook must not even be called, which the counter shows.
    EXPECT_EQ(d.decide(key("back", Phase::kUp), 1, yes, "scene_title"), BackAction::kPopPopup);
    EXPECT_EQ(asked, 0);
    // No new key-down precedes this second key-up; the earlier one still counts. Without the hook
    // the title scene would give the exit dialog, so the consumed key shows that its answer of
    // true decided.
    EXPECT_EQ(d.decide(key("back", Phase::kUp), 0, yes, "scene_title"), BackAction::kConsume);
    EXPECT_EQ(asked, 1);
}
