#include "startup/android_back_button.hpp"

#include <gtest/gtest.h>

using game::BackAction;
using game::BackKeyDecider;
using Phase = eng::KeyEvent::Phase;

namespace {
eng::KeyEvent key(const char* name, Phase phase) {
    return {name, phase};
}
const std::function<bool()> no = [] { return false; };
}  // namespace

TEST(BackKey, KeyUpBeforeAnyKeyDownIsNotConsumed) {
    BackKeyDecider d;
    EXPECT_EQ(d.decide(key("back", Phase::Up), 1, no, "scene_title"), BackAction::PassOn);
    EXPECT_EQ(d.decide(key("back", Phase::Down), 1, no, "scene_title"), BackAction::Consume);
    EXPECT_EQ(d.decide(key("back", Phase::Up), 1, no, "scene_title"), BackAction::PopPopup);
}

TEST(BackKey, OtherKeysPassOn) {
    BackKeyDecider d;
    EXPECT_EQ(d.decide(key("a", Phase::Down), 0, no, "scene_title"), BackAction::PassOn);
    EXPECT_EQ(d.decide(key("a", Phase::Up), 0, no, "scene_title"), BackAction::PassOn);
}

TEST(BackKey, ByScreenAndPopups) {
    struct Case {
        size_t popups;
        const char* scene;
        BackAction action;
    } cases[] = {
        {0, "scene_title", BackAction::ExitDialog},     {2, "scene_title", BackAction::PopPopup},
        {0, "scene_choose_level", BackAction::Consume}, {0, "scene_question", BackAction::Consume},
        {1, "scene_question", BackAction::PopPopup},
    };
    for (const Case& c : cases) {
        BackKeyDecider d;
        d.decide(key("back", Phase::Down), c.popups, no, c.scene);
        EXPECT_EQ(d.decide(key("back", Phase::Up), c.popups, no, c.scene), c.action) << c.scene;
    }
}

TEST(BackKey, AppHookIsAskedOnlyWithoutPopupsAndCanTakeTheKey) {
    int asked = 0;
    std::function<bool()> yes = [&] {
        ++asked;
        return true;
    };
    BackKeyDecider d;
    d.decide(key("back", Phase::Down), 0, yes, "scene_title");
    EXPECT_EQ(d.decide(key("back", Phase::Up), 1, yes, "scene_title"), BackAction::PopPopup);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(d.decide(key("back", Phase::Up), 0, yes, "scene_title"), BackAction::Consume);
    EXPECT_EQ(asked, 1);
}
