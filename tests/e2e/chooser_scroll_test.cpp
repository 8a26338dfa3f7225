// The pack list dragged, flung and wheeled through the automation protocol, as a finger or a mouse
// on the window would: the list follows the finger, a fling carries on, the wheel steps, and the
// last pack can be reached.
#include <gtest/gtest.h>

#include "e2e/session.hpp"
#include "support/temp_dir.hpp"

namespace {

constexpr double kX = 160, kStartY = 400;
constexpr double kRowHeight = 135;

class ChooserScroll : public ::testing::Test {
  protected:
    testing_support::TempDir dir;
    Session game{offlineArgs(dir.sub("data"))};

    void SetUp() override {
        ASSERT_TRUE(game.running());
        game.advance(4000);
        ASSERT_TRUE(game.tap("Play!"));
        // The first visit's opening scroll back to the top is over.
        game.advance(1100);
        ASSERT_EQ(game.state()["scene"], "scene_choose_level");
    }

    // How far the list has scrolled, from the bottom edge of the first pack row on show.
    double scrolled() {
        eng::Json tree = game.send({{"cmd", "tree"}});
        double listTop = 0;
        for (const auto& o : tree["objects"]) {
            std::string name = o["name"];
            if (name == "pack list") listTop = o["y"];
            if (name.rfind("pack ", 0) != 0 || name == "pack list") continue;
            int row = std::stoi(name.substr(5));
            double bottom = o["y"].get<double>() + o["height"].get<double>();
            return row * kRowHeight - (bottom - listTop);
        }
        ADD_FAILURE() << "no pack row is shown";
        return -1;
    }

    // A finger put down, moved up by `step` each frame for `steps` frames, then held still for
    // holdMs (no fling) or lifted at once (holdMs 0, a fling).
    void drag(double step, int steps, double holdMs) {
        game.touch("began", kX, kStartY);
        double y = kStartY;
        for (int i = 0; i < steps; ++i) {
            game.advance(1000.0 / 60);
            y -= step;
            game.touch("moved", kX, y);
        }
        game.advance(holdMs > 0 ? holdMs : 1000.0 / 60);
        game.touch("ended", kX, y);
        game.advance(1000.0 / 60);
    }
};

TEST_F(ChooserScroll, ADragMovesTheListByTheFingersDistance) {
    ASSERT_NEAR(scrolled(), 0, 0.01);
    drag(10, 12, 200);
    EXPECT_NEAR(scrolled(), 120, 0.01);
    game.advance(1000);
    EXPECT_NEAR(scrolled(), 120, 0.01) << "a drag held still neither flings nor springs";
    EXPECT_EQ(game.state()["scene"], "scene_choose_level");
}

TEST_F(ChooserScroll, AFastFlingScrollsOnPastTheDrag) {
    drag(30, 4, 0);
    double lifted = scrolled();
    EXPECT_GE(lifted, 120);
    game.advance(1500);
    EXPECT_GT(scrolled(), lifted + 120) << "the fling carried the list on";
}

TEST_F(ChooserScroll, TheLastPackCanBeReachedAndPressed) {
    for (int i = 0; i < 5 && !game.find("pack 11"); ++i) drag(25, 12, 200);
    ASSERT_TRUE(game.find("pack 11"));
    ASSERT_TRUE(game.tap("pack 11"));
    game.advance(500);
    eng::Json s = game.state();
    EXPECT_EQ(s["scene"], "scene_question");
    EXPECT_EQ(s["pack"], 11);
}

TEST_F(ChooserScroll, TheWheelScrollsTheListAndBouncesAtTheTop) {
    auto wheel = [&](double notches) {
        eng::Json answer =
            game.send({{"cmd", "wheel"}, {"dy", notches}, {"x", kX}, {"y", kStartY}});
        EXPECT_EQ(answer["ok"], true) << answer.dump();
        game.advance(1000.0 / 60);
    };
    wheel(-3);
    EXPECT_NEAR(scrolled(), 120, 0.01);
    wheel(1);
    EXPECT_NEAR(scrolled(), 80, 0.01);
    wheel(5);
    game.advance(600);
    EXPECT_NEAR(scrolled(), 0, 0.01) << "past the top the list springs back";
    for (int i = 0; i < 60 && !game.find("pack 11"); ++i) wheel(-1);
    ASSERT_TRUE(game.tap("pack 11"));
    game.advance(500);
    EXPECT_EQ(game.state()["pack"], 11);
}

}  // namespace
