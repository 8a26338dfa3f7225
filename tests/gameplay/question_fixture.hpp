// The question screen of a whole game on a headless engine, and what its tests do to it: play a
// pack, find and tap what is drawn, scratch, type and solve.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "engine/alert.hpp"
#include "engine/stage.hpp"
#include "gameplay/board_view.hpp"
#include "gameplay/hints_popup.hpp"
#include "gameplay/scene_question.hpp"
#include "gameplay/scratch_meter.hpp"
#include "rewards/coins_popup.hpp"
#include "state/progress.hpp"
#include "state/saver.hpp"
#include "support/game_fixture.hpp"
#include "toolkit/buttons.hpp"
#include "toolkit/coin_stack_icon.hpp"
#include "toolkit/colors.hpp"
#include "toolkit/popups.hpp"
#include "toolkit/toast.hpp"

namespace question_testing {

using game::SceneQuestion;
using testing_support::GameFixture;

constexpr double kFrame = 1000.0 / 60;

inline void collect(const eng::ObjectPtr& obj, const std::string& name,
                    std::vector<eng::ObjectPtr>& out) {
    if (obj->name == name) out.push_back(obj);
    if (auto group = std::dynamic_pointer_cast<eng::Group>(obj)) {
        for (const auto& child : group->children()) collect(child, name, out);
    }
}

class QuestionTest : public ::testing::Test {
  protected:
    GameFixture g;
    game::App& app() { return g.game(); }

    // Some progress elsewhere, so the first-play tips stay away.
    void skipTips() {
        auto other = g.pack(11);
        app().progress->recordSolve(*other, *other->things[0], 50, 1);
    }

    void play(int packIndex) {
        app().current.pack = g.pack(packIndex);
        ASSERT_TRUE(g.engine().scenes().gotoScene("scene_question"));
        g.engine().advance(500);
        ASSERT_EQ(state()["scene"], "scene_question");
    }

    eng::Json state() { return app().state(); }
    eng::Json stateTiles() { return app().state()["tiles"]; }
    SceneQuestion& scene() {
        return *dynamic_cast<SceneQuestion*>(g.engine().scenes().find("scene_question"));
    }

    std::vector<eng::ObjectPtr> named(const std::string& name) {
        std::vector<eng::ObjectPtr> out;
        collect(std::static_pointer_cast<eng::DisplayObject>(
                    g.engine().stage().root().shared_from_this()),
                name, out);
        return out;
    }
    eng::ObjectPtr one(const std::string& name) {
        auto all = named(name);
        return all.empty() ? nullptr : all.front();
    }
    eng::Point centreOf(const std::string& name) {
        auto obj = one(name);
        EXPECT_TRUE(obj) << name;
        if (!obj) return {0, 0};
        eng::Bounds b = obj->contentBounds();
        return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
    }
    void tapNamed(const std::string& name) {
        eng::Point p = centreOf(name);
        g.tap(p.x, p.y);
    }
    // A puzzle of the second pack, that many coins, and the hints popup open.
    void openHints(int64_t coins) {
        skipTips();
        app().progress->setCoins(coins);
        play(2);
        tapNamed("hint button");
        g.engine().advance(300);
    }

    // Scratches splotches one at a time, as a finger landing on each alone would.
    void scratch(int count) {
        auto splotches = named("splotch");
        ASSERT_GE(int(splotches.size()), count);
        for (int i = 0; i < count; ++i) {
            auto& s = splotches[size_t(i)];
            s->onTouch({eng::TouchPhase::Began, s->x, s->y});
        }
    }

    std::string answer() { return state()["thing"].get<std::string>(); }

    // Each splotch of the cover as the save rounds it.
    struct Mark {
        float x, y, rotation, alpha;
    };
    std::vector<Mark> coverMarks() {
        std::vector<Mark> list;
        for (const auto& s : named("splotch")) list.push_back({s->x, s->y, s->rotation, s->alpha});
        return list;
    }
    void expectCover(const std::vector<Mark>& before) {
        const auto after = coverMarks();
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i) {
            EXPECT_NEAR(after[i].x, before[i].x, 0.05) << i;
            EXPECT_NEAR(after[i].y, before[i].y, 0.05) << i;
            EXPECT_NEAR(after[i].rotation, before[i].rotation, 0.5) << i;
            EXPECT_NEAR(after[i].alpha, before[i].alpha, 0.005) << i;
        }
    }

    // Types the answer; the last tile is still in flight when this returns.
    void typeAnswer() {
        std::string word = answer();
        for (char c : word) g.key(std::string(1, char(std::tolower(c))));
    }

    // Frames until the puzzle is solved; the time it was solved.
    double solve() {
        typeAnswer();
        for (int i = 0; i < 60 && !state()["solved"].get<bool>(); ++i) g.engine().step();
        EXPECT_TRUE(state()["solved"].get<bool>());
        return g.engine().getTimer();
    }

    void press(const std::shared_ptr<game::Button>& button) {
        ASSERT_TRUE(button);
        button->onTouch({eng::TouchPhase::Began, button->x, button->y});
        button->onTouch({eng::TouchPhase::Ended, button->x, button->y});
        g.engine().advance(200);
    }
};

}  // namespace question_testing
