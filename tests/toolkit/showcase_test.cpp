/*
 * Opens the showcase scene and works it as an outside script would: it looks objects up by kind
 * and name in the described tree of visible objects, taps their middles and reads the results from
 * texts and from the toolkit's state. The scene starts with a modal popup showing, so that has to
 * be dismissed before the other samples react. The last test takes a screenshot and samples
 * pixels.
 */
#include "toolkit/showcase.hpp"

#include <filesystem>

#include "support/toolkit_modules.hpp"

using eng::ObjectInfo;
using eng::TouchPhase;

class ShowcaseTest : public testing_support::ToolkitFixture {
  protected:
    void SetUp() override {
        game::registerShowcase(engine().scenes(),
                               {kit->buttons, kit->log, kit->particles, kit->popups, kit->toast,
                                kit->textEffects, kit->screen});
        ASSERT_TRUE(engine().scenes().gotoScene(game::Showcase::kName));
        advance(1000);
    }
    std::vector<ObjectInfo> tree() { return engine().stage().describeVisible(); }
    const ObjectInfo* find(const std::string& kind, const std::string& name) {
        // The list is stored in objects_ before the search, because the returned pointer points
        // into it. The next call to find replaces the list, so a pointer must be used before then
        // and not kept.
        for (const auto& o : objects_ = tree())
            if (o.kind == kind && o.name == name) return &o;
        return nullptr;
    }
    // What a script does: find the object in the tree and tap its middle.
    bool press(const std::string& kind, const std::string& name) {
        const ObjectInfo* o = find(kind, name);
        if (!o) return false;
        // x and y are the object's left and top edges, hence the half sizes.
        float x = o->x + o->width / 2, y = o->y + o->height / 2;
        touch(TouchPhase::kBegan, x, y);
        touch(TouchPhase::kEnded, x, y);
        advance(50);
        return true;
    }
    bool hasText(const std::string& text) {
        for (const auto& o : tree())
            if (o.kind == "text" && o.text == text) return true;
        return false;
    }

  private:
    std::vector<ObjectInfo> objects_;
};

TEST_F(ShowcaseTest, EverySampleIsInTheTreeByName) {
    EXPECT_TRUE(find("popup", "sample"));
    EXPECT_TRUE(find("button", "Ok"));
    EXPECT_TRUE(find("button", "Cancel"));
    ASSERT_TRUE(find("button", "Plain button"));
    // Dereferencing is fine here because the assertion above ends the test if the button is not
    // found.
    EXPECT_EQ(find("button", "Plain button")->text, "Plain button");  // a button reports its label
    EXPECT_TRUE(find("button", "Send"));
    EXPECT_TRUE(find("group", "toast"));
    EXPECT_TRUE(find("emitter", "emitter"));
    EXPECT_TRUE(hasText("A toast over everything"));
    EXPECT_TRUE(hasText("1) First log line"));
    EXPECT_TRUE(hasText("3) Third log line"));
    EXPECT_TRUE(hasText("A generic popup"));
    int logs = 0, particles = 0;
    for (const auto& o : tree()) {
        logs += o.name == "log";
        // Particles are recognised by place: images whose top edge lies lower than 380.
        particles += o.kind == "image" && o.y > 380;
    }
    EXPECT_EQ(logs, 3);
    EXPECT_GT(particles, 10);  // the emitter is running
}

TEST_F(ShowcaseTest, AScriptCanPressThroughTheSamples) {
    // press returns true because the button is in the tree, which says nothing about whether the
    // tap reached it. The next check shows that it did not.
    ASSERT_TRUE(press("button", "Plain button"));
    EXPECT_FALSE(hasText("Plain button pressed"));  // the popup is modal
    EXPECT_EQ(kit->state()["popups"], eng::Json::array({"sample"}));
    ASSERT_TRUE(press("button", "Ok"));
    EXPECT_FALSE(find("popup", "sample"));
    EXPECT_EQ(kit->state()["popups"], eng::Json::array());
    EXPECT_EQ(kit->state()["toast"], "Ok pressed");
    EXPECT_TRUE(hasText("Ok pressed"));
    advance(300);
    ASSERT_TRUE(press("button", "Plain button"));
    EXPECT_TRUE(hasText("Plain button pressed"));
    advance(300);
    ASSERT_TRUE(press("button", "Send"));
    EXPECT_TRUE(hasText("Graphical button pressed"));
    ASSERT_TRUE(press("group", "log"));  // a tap takes a log line away
    // Three lines were there at the start and one was tapped, so two remain.
    int logs = 0;
    for (const auto& o : tree()) logs += o.name == "log";
    EXPECT_EQ(logs, 2);
}

TEST_F(ShowcaseTest, DrawsHeadless) {
    std::string file = dir.sub("showcase.png");
    std::string error;
    ASSERT_TRUE(engine().screenshot(file, &error)) << error;
    // A coarse check that a real picture was written; the pixels are looked at below.
    EXPECT_GT(std::filesystem::file_size(file), 1000u);
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(engine().video().readPixels(px, &w, &h));
    // The sample points below are fixed coordinates, so they mean something only at this width.
    ASSERT_EQ(w, 320);
    // Pixels are stored row by row, so with w = 320 the point (5, 470) is at 470 * 320 + 5 =
    // 150405.
    auto at = [&](int x, int y) { return px[static_cast<size_t>(y) * w + x]; };
    // Red sits in bits 16 to 23: 0x00C83214 gives 0xC8, which is 200.
    auto red = [](uint32_t c) { return (c >> 16) & 0xFF; };
    // The popup's light box beside its text, the purple background dimmed at a corner.
    EXPECT_GT(red(at(52, 240)), 180u);
    EXPECT_LT(red(at(5, 470)), 80u);
}
