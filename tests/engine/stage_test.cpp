// Touches on the stage: what is hit, in which order, focus, and changes made by the handlers.
#include "engine/stage.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using eng::TouchPhase;

// Anchors of 0 put x and y at the top-left corner, so rect("r", 100, 100, 40, 10) covers x 100 to
// 140 and y 100 to 110.
std::shared_ptr<eng::Rect> rect(const char* name, float x, float y, float w, float h) {
    auto r = std::make_shared<eng::Rect>(w, h);
    r->name = name;
    r->anchorX = r->anchorY = 0;
    r->x = x;
    r->y = y;
    return r;
}

eng::TouchEvent touch(float x, float y, TouchPhase phase = TouchPhase::kBegan) {
    eng::TouchEvent e;
    e.phase = phase;
    e.x = x;
    e.y = y;
    return e;
}

std::string names(const std::vector<eng::ObjectPtr>& objects) {
    std::string out;
    for (const auto& o : objects) out += (out.empty() ? "" : " ") + o->name;
    return out;
}

// Every text measures 10 units a character by 20.
struct FixedLayout : eng::TextLayout {
    // The style is ignored and the width comes from the byte count alone, so "Play!" measures 50
    // by 20 and the expected bounds need no real font.
    eng::TextSize measure(const eng::TextStyle&, const std::string& text) override {
        return {10.0f * text.size(), 20};
    }
};

struct StageTest : ::testing::Test {
    eng::Stage stage;
    // Listeners made by listen all write to this one log, so its order is the order in which
    // dispatch called them.
    std::vector<std::string> calls;

    // A listener that records the call and consumes the touch when asked to.
    void listen(const eng::ObjectPtr& obj, bool consume) {
        // The listener is stored in the object itself, so capturing the shared pointer would form
        // a cycle and the object would never be freed.
        eng::DisplayObject* raw = obj.get();
        obj->onTouch = [this, raw, consume](const eng::TouchEvent&) {
            calls.push_back(raw->name);
            return consume;
        };
    }
};

}  // namespace

TEST_F(StageTest, HitsHonourTransformsVisibilityAndClips) {
    struct Case {
        const char* what;
        std::function<void(eng::Group& parent, eng::Rect& r)> setup;
        eng::Point inside, outside;
    };
    // r starts as a 40 x 10 box with its top-left at (100, 100).
    const Case cases[] = {
        {"plain", [](eng::Group&, eng::Rect&) {}, {139, 109}, {141, 105}},
        {"centred anchor",
         [](eng::Group&, eng::Rect& r) { r.anchorX = r.anchorY = 0.5f; },
         {81, 96},
         {121, 105}},
        {"turned a quarter about its top-left",
         [](eng::Group&, eng::Rect& r) { r.rotation = 90; },
         {95, 138},
         {120, 105}},
        {"scaled", [](eng::Group&, eng::Rect& r) { r.yScale = 3; }, {105, 128}, {105, 131}},
        {"in a moved and turned group",
         [](eng::Group& g, eng::Rect&) {
             // A half turn negates both coordinates before the move, so local (130, 105) lands at
             // (10 - 130, -105) = (-120, -105), the inside point.
             g.x = 10;
             g.rotation = 180;  // the box now spans x -130..-90, y -110..-100
         },
         {-120, -105},
         {110, 105}},
        {"clipped by its group",
         [](eng::Group& g, eng::Rect&) { g.setClip(0, 0, 120, 1000); },
         {115, 105},
         {125, 105}},
        {"transparent but hit-testable",
         [](eng::Group&, eng::Rect& r) {
             r.alpha = 0;
             r.isHitTestable = true;
         },
         {105, 105},
         {95, 105}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Stage s;
        auto group = std::make_shared<eng::Group>();
        group->name = "g";
        auto r = rect("r", 100, 100, 40, 10);
        group->insert(r);
        s.scenes().insert(group);
        c.setup(*group, *r);
        EXPECT_EQ(names(s.hitList(c.inside.x, c.inside.y)), "r g scenes root");
        // On a miss the groups drop out too, since they count as hit through a child and have no
        // area of their own here.
        EXPECT_EQ(names(s.hitList(c.outside.x, c.outside.y)), "");
    }

    // What cannot be seen cannot be touched.
    auto r = rect("r", 0, 0, 10, 10);
    stage.overlay().insert(r);
    r->alpha = 0;
    EXPECT_EQ(names(stage.hitList(5, 5)), "");
    r->alpha = 1;
    stage.overlay().isVisible = false;
    EXPECT_EQ(names(stage.hitList(5, 5)), "");
    stage.overlay().isVisible = true;
    // A scale of 0 leaves no area, and such a transform cannot be inverted to map the point back.
    r->xScale = 0;
    EXPECT_EQ(names(stage.hitList(5, 5)), "");
}

// Siblings inserted later lie on top, and the overlay lies above the scenes. A touch starts at the
// topmost hit, climbs to its parents while listeners return false, then goes on to what lies
// underneath.
TEST_F(StageTest, TouchesGoTopDownUntilConsumed) {
    auto button = std::make_shared<eng::Group>();
    button->name = "button";
    auto frame = rect("frame", 0, 0, 100, 100);
    auto label = rect("label", 10, 10, 50, 20);
    button->insert(frame);
    button->insert(label);
    auto under = rect("under", 0, 0, 320, 480);
    auto popup = rect("popup", 200, 200, 50, 50);
    stage.scenes().insert(under);
    stage.scenes().insert(button);
    stage.overlay().insert(popup);
    listen(under, true);
    listen(label, false);
    listen(button, true);
    listen(popup, true);

    EXPECT_TRUE(stage.dispatchTouch(touch(20, 20)));
    EXPECT_EQ(calls, (std::vector<std::string>{"label", "button"}));  // frame has no listener
    calls.clear();
    EXPECT_TRUE(stage.dispatchTouch(touch(80, 80)));
    EXPECT_EQ(calls, std::vector<std::string>{"button"});
    calls.clear();
    listen(button, false);
    EXPECT_TRUE(stage.dispatchTouch(touch(20, 20)));
    EXPECT_EQ(calls, (std::vector<std::string>{"label", "button", "under"}));
    calls.clear();
    EXPECT_TRUE(stage.dispatchTouch(touch(210, 210)));
    EXPECT_EQ(calls, std::vector<std::string>{"popup"});
    calls.clear();
    listen(under, false);
    EXPECT_FALSE(stage.dispatchTouch(touch(300, 300)));
    EXPECT_EQ(calls, std::vector<std::string>{"under"});
}

TEST_F(StageTest, FocusTakesTheRestOfTheTouch) {
    auto under = rect("under", 0, 0, 320, 480);
    auto tile = rect("tile", 100, 100, 20, 20);
    stage.scenes().insert(under);
    stage.scenes().insert(tile);
    listen(under, true);
    std::vector<TouchPhase> tilePhases;
    tile->onTouch = [&](const eng::TouchEvent& e) {
        tilePhases.push_back(e.phase);
        // Focus set here governs later events; the Began in progress still follows its hit list.
        if (e.phase == TouchPhase::kBegan) stage.setFocus(tile);
        if (e.phase == TouchPhase::kEnded) stage.setFocus(nullptr);
        return false;  // even unconsumed, a focused touch goes nowhere else
    };

    stage.dispatchTouch(touch(110, 110));
    EXPECT_EQ(stage.focus(), tile);
    // (300, 10) lies outside the tile, so focus alone brings the event to it. The false result is
    // the tile's own answer, as "under" is not asked.
    EXPECT_FALSE(stage.dispatchTouch(touch(300, 10, TouchPhase::kMoved)));
    stage.dispatchTouch(touch(300, 10, TouchPhase::kEnded));
    EXPECT_EQ(tilePhases, (std::vector<TouchPhase>{TouchPhase::kBegan, TouchPhase::kMoved,
                                                   TouchPhase::kEnded}));
    EXPECT_EQ(calls, std::vector<std::string>{"under"});  // only the Began fell through
    EXPECT_EQ(stage.focus(), nullptr);

    // A focused object that leaves the stage loses the focus; touches find their way again.
    stage.setFocus(tile);
    // The test still holds the tile, so the focus goes because it left the stage, not because it
    // was destroyed.
    tile->removeSelf();
    EXPECT_EQ(stage.focus(), nullptr);
    calls.clear();
    EXPECT_TRUE(stage.dispatchTouch(touch(110, 110, TouchPhase::kMoved)));
    EXPECT_EQ(calls, std::vector<std::string>{"under"});
    EXPECT_EQ(tilePhases.size(), 3u);
}

TEST_F(StageTest, HandlersMayRemoveWhatTheTouchWouldReachNext) {
    auto popup = std::make_shared<eng::Group>();
    popup->name = "popup";
    auto close = rect("close", 0, 0, 50, 50);
    auto panel = rect("panel", 0, 0, 100, 100);
    popup->insert(panel);
    popup->insert(close);
    auto under = rect("under", 0, 0, 320, 480);
    stage.scenes().insert(under);
    stage.overlay().insert(popup);
    listen(panel, true);
    listen(under, true);
    // The close button removes its own popup, drops the last reference to it, replaces its own
    // listener, and lets the touch go on.
    std::weak_ptr<eng::Group> watch = popup;
    close->onTouch = [&](const eng::TouchEvent&) {
        calls.push_back("close");
        popup->removeSelf();
        popup.reset();
        // Clearing onTouch would destroy the running closure if dispatch called it in place, so
        // dispatch has to run something that outlives this assignment, such as a copy.
        close->onTouch = nullptr;
        return false;
    };
    EXPECT_TRUE(stage.dispatchTouch(touch(10, 10)));
    // The panel went with the popup, so the touch reached what lies under it.
    EXPECT_EQ(calls, (std::vector<std::string>{"close", "under"}));
    // With the local references gone as well, an expired watch proves that the finished dispatch
    // left no owner of the popup behind.
    close.reset();
    panel.reset();
    EXPECT_TRUE(watch.expired());
}

TEST_F(StageTest, DescribesVisibleObjectsWithBoundsAndOpacity) {
    auto layout = std::make_shared<FixedLayout>();
    auto card = std::make_shared<eng::Group>();
    card->name = "card";
    card->x = 50;
    card->y = 60;
    card->alpha = 0.5f;
    auto title = std::make_shared<eng::Text>(layout, eng::TextStyle{}, "Play!");
    title->name = "title";
    title->alpha = 0.5f;
    card->insert(title);
    auto hidden = rect("hidden", 0, 0, 10, 10);
    hidden->isVisible = false;
    card->insert(hidden);
    stage.scenes().insert(card);
    auto list = std::make_shared<eng::Group>();
    list->name = "list";
    // The clip ends at y 50: row1 (0..40) fits, row2 (40..80) keeps 10 units, and row3 (80..120)
    // keeps none.
    list->setClip(0, 0, 100, 50);
    list->insert(rect("row1", 0, 0, 100, 40));
    list->insert(rect("row2", 0, 40, 100, 40));  // half shown
    list->insert(rect("row3", 0, 80, 100, 40));  // not shown
    stage.overlay().insert(list);

    std::string order;
    for (const auto& info : stage.describeVisible()) order += info.name + " ";
    // Parents come before their children and lower layers before higher ones, with the root left
    // out. The hidden box and the row outside the clip are absent, while empty layers still
    // appear.
    EXPECT_EQ(order, "scenes card title overlay list row1 row2 system adverts ");

    const auto infos = stage.describeVisible();
    auto find = [&](const std::string& name) {
        for (const auto& info : infos)
            if (info.name == name) return info;
        return eng::ObjectInfo{};
    };
    const eng::ObjectInfo t = find("title");
    EXPECT_EQ(t.kind, "text");
    EXPECT_EQ(t.text, "Play!");
    EXPECT_FLOAT_EQ(t.x, 25);  // 50 wide, centred on 50
    EXPECT_FLOAT_EQ(t.y, 50);
    EXPECT_FLOAT_EQ(t.width, 50);
    EXPECT_FLOAT_EQ(t.height, 20);
    // Opacity multiplies down the tree: 0.5 for the card times 0.5 for the title.
    EXPECT_FLOAT_EQ(t.alpha, 0.25f);
    EXPECT_EQ(find("card").kind, "group");
    EXPECT_FLOAT_EQ(find("card").alpha, 0.5f);
    const eng::ObjectInfo row2 = find("row2");
    EXPECT_EQ(row2.kind, "rect");
    EXPECT_FLOAT_EQ(row2.y, 40);
    EXPECT_FLOAT_EQ(row2.height, 10);
    // The rows reach y 120, but the group's bounds are cut to its clip.
    EXPECT_FLOAT_EQ(find("list").height, 50);
}
