// What the question screen's tests do to it, whatever built it (its own modules, or a whole game):
// play a pack, find and tap what is drawn, scratch, type and solve.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/pack.hpp"
#include "content/thing.hpp"
#include "engine/engine.hpp"
#include "engine/json.hpp"
#include "engine/recording_audio.hpp"
#include "engine/stage.hpp"
#include "gameplay/current_puzzle.hpp"
#include "gameplay/scene_question.hpp"
#include "state/progress.hpp"
#include "support/input_events.hpp"
#include "support/played_sounds.hpp"
#include "support/toast_color.hpp"
#include "toolkit/buttons.hpp"
#include "toolkit/popups.hpp"
#include "toolkit/toast.hpp"

namespace testing_support {

constexpr double kFrameMs = 1000.0 / 60;

inline void collectNamed(const eng::ObjectPtr& obj, const std::string& name,
                         std::vector<eng::ObjectPtr>& out) {
    if (obj->name == name) out.push_back(obj);
    if (auto group = std::dynamic_pointer_cast<eng::Group>(obj)) {
        for (const auto& child : group->children()) collectNamed(child, name, out);
    }
}

class QuestionDriver {
  public:
    virtual ~QuestionDriver() = default;

    // What the game around the screen gives the tests.
    virtual eng::Engine& engine() = 0;
    virtual game::Progress& progress() = 0;
    virtual game::CurrentPuzzle& current() = 0;
    virtual game::Popups& popups() = 0;
    virtual const game::Toast& toast() = 0;
    virtual const eng::RecordingAudio& recordedAudio() = 0;
    // The pack of that number, from 1.
    virtual std::shared_ptr<game::Pack> pack(int index) = 0;
    // What automation's "state" reports.
    virtual eng::Json state() = 0;
    // Another run on the same documents folder, as after a restart of the game.
    virtual void restart() = 0;

    // Some progress elsewhere, so the first-play tips stay away.
    void skipTips() {
        auto other = pack(11);
        progress().recordSolve(*other, *other->things[0], 50, 1);
    }

    void play(int packIndex) {
        current().pack = pack(packIndex);
        ASSERT_TRUE(engine().scenes().gotoScene(game::SceneQuestion::kName));
        engine().advance(500);
        ASSERT_EQ(state()["scene"], game::SceneQuestion::kName);
    }

    eng::Json stateTiles() { return state()["tiles"]; }
    game::SceneQuestion& scene() {
        return *dynamic_cast<game::SceneQuestion*>(
            engine().scenes().find(game::SceneQuestion::kName));
    }

    std::vector<eng::ObjectPtr> named(const std::string& name) {
        std::vector<eng::ObjectPtr> out;
        collectNamed(std::static_pointer_cast<eng::DisplayObject>(
                         engine().stage().root().shared_from_this()),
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
        tap(p.x, p.y);
    }
    // A puzzle of the second pack, that many coins, and the hints popup open.
    void openHints(int64_t coins) {
        skipTips();
        progress().setCoins(coins);
        play(2);
        tapNamed("hint button");
        engine().advance(300);
    }

    // Scratches splotches one at a time, as a finger landing on each alone would.
    void scratch(int count) {
        auto splotches = named("splotch");
        ASSERT_GE(int(splotches.size()), count);
        for (int i = 0; i < count; ++i) {
            auto& s = splotches[size_t(i)];
            s->onTouch({eng::TouchPhase::kBegan, s->x, s->y});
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
        for (char c : answer()) key(std::string(1, char(std::tolower(c))));
    }

    // Frames until the puzzle is solved; the time it was solved.
    double solve() {
        typeAnswer();
        for (int i = 0; i < 60 && !state()["solved"].get<bool>(); ++i) engine().step();
        EXPECT_TRUE(state()["solved"].get<bool>());
        return engine().getTimer();
    }

    void press(const std::shared_ptr<game::Button>& button) {
        ASSERT_TRUE(button);
        button->onTouch({eng::TouchPhase::kBegan, button->x, button->y});
        button->onTouch({eng::TouchPhase::kEnded, button->x, button->y});
        engine().advance(200);
    }

    // A touch and a key, each delivered by a frame of its own.
    void touch(eng::TouchPhase phase, float x, float y) { touchInFrame(engine(), phase, x, y); }
    void tap(float x, float y) { tapInFrames(engine(), x, y); }
    void key(const std::string& name) { keyInFrames(engine(), name); }

    size_t soundMark() { return recordedAudio().calls().size(); }
    std::vector<std::string> soundsPlayedSince(size_t mark) {
        return testing_support::soundsPlayedSince(recordedAudio(), mark);
    }
    std::optional<eng::Color> toastColor() { return testing_support::toastColor(toast()); }
};

}  // namespace testing_support
