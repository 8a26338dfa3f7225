// A screen at rest costs only copies: every picture, text and shape is kept at the size it is
// drawn at, so no frame stretches or turns one again. Drawn through the stage's cached picture, a
// frame draws again only what changed: nothing at rest, the finger's neighbourhood while it
// scratches.
#include <gtest/gtest.h>

#include "state/progress.hpp"
#include "support/game_fixture.hpp"

namespace {

using testing_support::GameFixture;

eng::DisplayObject* named(eng::DisplayObject& obj, const std::string& name) {
    if (obj.name == name) return &obj;
    if (obj.type() != eng::Kind::kGroup) return nullptr;
    for (const auto& child : static_cast<eng::Group&>(obj).children())
        if (auto* found = named(*child, name)) return found;
    return nullptr;
}

class SteadyFrames : public ::testing::Test {
  protected:
    GameFixture g;

    // The whole tree drawn, not only what changed since the picture kept of it.
    eng::DrawStats drawn() {
        g.engine().stage().root().cached = false;
        return drawnCached();
    }
    eng::DrawStats drawnCached() {
        g.engine().video().render(g.engine().stage());
        return g.engine().video().lastFrameStats();
    }
    void show(const std::string& scene) {
        ASSERT_TRUE(g.engine().scenes().gotoScene(scene));
        g.engine().advance(3000);
        ASSERT_EQ(g.game().state()["scene"], scene);
    }
};

TEST_F(SteadyFrames, TheQuestionScreenCopiesEveryPictureAtItsOwnSize) {
    auto other = g.pack(11);
    g.game().progress->recordSolve(*other, *other->things[0], 50, 1);
    g.game().current.pack = g.pack(2);
    show("scene_question");
    drawn();  // the first draw of each turn is the renderer's; the second keeps it
    const eng::DrawStats stats = drawn();
    EXPECT_EQ(stats.scaled, 0);
    EXPECT_EQ(stats.turned, 0);
    EXPECT_GT(stats.copies, 324) << "the cover's splotches and the rest";
}

TEST_F(SteadyFrames, AQuestionScreenAtRestDrawsNothingAgainAndAScratchOnlyAroundTheFinger) {
    auto other = g.pack(11);
    g.game().progress->recordSolve(*other, *other->things[0], 50, 1);
    g.game().current.pack = g.pack(2);
    show("scene_question");
    const eng::DrawStats first = drawnCached();
    const long screen = 640 * 960;
    EXPECT_EQ(first.redrawn, screen);
    drawnCached();  // the turns seen once are drawn again from their kept copies
    const eng::DrawStats still = drawnCached();
    EXPECT_EQ(still.redrawn, 0);
    EXPECT_EQ(still.copies + still.scaled + still.turned, 0);

    auto* cover = named(g.engine().stage().root(), "cover");
    ASSERT_TRUE(cover);
    const eng::Bounds box = cover->contentBounds();
    const float y = (box.yMin + box.yMax) / 2;
    g.touch(eng::TouchPhase::kBegan, box.xMin + 20, y);
    for (float x = box.xMin + 24; x < box.xMin + 60; x += 4) {
        g.touch(eng::TouchPhase::kMoved, x, y);
        const eng::DrawStats scratching = drawnCached();
        EXPECT_EQ(scratching.scaled, 0) << "at " << x;
        EXPECT_LT(scratching.redrawn, screen / 4) << "at " << x;
    }
    EXPECT_GT(g.game().state()["scratched"].get<int>(), 0);
}

TEST_F(SteadyFrames, TheChooserCopiesEveryPictureAtItsOwnSize) {
    show("scene_choose_level");
    drawn();
    const eng::DrawStats stats = drawn();
    EXPECT_EQ(stats.scaled, 0);
    EXPECT_EQ(stats.turned, 0);
    EXPECT_GT(stats.copies, 20);
}

// The emblem pulses for ever: it alone is drawn at another size, from its copy at the drawn size.
TEST_F(SteadyFrames, TheTitleStretchesOnlyItsPulsingEmblem) {
    g.advance(3000);
    ASSERT_EQ(g.game().state()["scene"], "scene_title");
    eng::DrawStats stats = drawn();
    EXPECT_LE(stats.scaled, 1);
    EXPECT_EQ(stats.turned, 0);
    EXPECT_GT(stats.copies, 5);
    auto* emblem = named(g.engine().stage().root(), "emblem");
    ASSERT_TRUE(emblem);
    emblem->isVisible = false;
    stats = drawn();
    EXPECT_EQ(stats.scaled, 0);

    // Through the stage's kept picture the engine scales it itself, from its second frame on.
    emblem->isVisible = true;
    g.engine().stage().root().cached = true;
    for (int frame = 0; frame < 3; ++frame) {
        g.advance(50);
        stats = drawnCached();
    }
    EXPECT_EQ(stats.scaled, 1);
    EXPECT_EQ(stats.resampled, 1);
    EXPECT_EQ(stats.turned, 0);
}

}  // namespace
