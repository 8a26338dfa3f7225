// The record of what a frame draws: any drawn change shows, anything else does not.
#include "engine/frame_record.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace {

// It draws nothing and has a fixed size, so two of them differ only in being separate objects. The
// "another picture" case depends on that.
struct Picture : eng::Texture {
    int pixelWidth() const override { return 4; }
    int pixelHeight() const override { return 4; }
    void* native(const void*) const override { return nullptr; }
};

// A small tree of each kind, recorded once.
struct Tree {
    std::shared_ptr<eng::Group> root = std::make_shared<eng::Group>();
    std::shared_ptr<eng::Group> group = std::make_shared<eng::Group>();
    std::shared_ptr<eng::Rect> rect = std::make_shared<eng::Rect>(10, 10);
    std::shared_ptr<eng::Image> image =
        std::make_shared<eng::Image>("a.png", std::make_shared<Picture>(), 4, 4);
    std::shared_ptr<eng::Text> text = std::make_shared<eng::Text>(nullptr, eng::TextStyle{}, "hi");
    eng::FrameRecord record;

    // The root holds the group and then the text, and the group holds the rect below the image.
    // The closing call to changed() uses up the first-record change, so whatever a test does next
    // is compared with this finished tree.
    Tree() {
        root->insert(group);
        group->insert(rect);
        group->insert(image);
        root->insert(text);
        record.changed(*root);
    }
};

TEST(FrameRecord, TheFirstRecordIsAChangeAndAnUntouchedTreeIsNot) {
    Tree t;
    // A record compares with what it saw last itself: the fresh one reports a change for a tree
    // that the tree's own record already knows.
    eng::FrameRecord fresh;
    EXPECT_TRUE(fresh.changed(*t.root));
    EXPECT_FALSE(fresh.changed(*t.root));
    EXPECT_FALSE(t.record.changed(*t.root));
}

TEST(FrameRecord, EveryDrawnChangeShowsOnce) {
    using Change = std::function<void(Tree&)>;
    // Each entry makes one visible change. Some are chosen to catch a shallow comparison: "ho" is
    // as long as "hi", so the characters must count and not just the length, and the longer text
    // differs past its first eight bytes. In "order" the rect moves above the image while no
    // property of either changes.
    const std::pair<const char*, Change> cases[] = {
        {"x", [](Tree& t) { t.rect->x += 1; }},
        {"y of a group", [](Tree& t) { t.group->y = 3; }},
        {"scale", [](Tree& t) { t.image->xScale = 1.5f; }},
        {"rotation", [](Tree& t) { t.text->rotation = 5; }},
        {"alpha", [](Tree& t) { t.rect->alpha = 0.5f; }},
        {"anchor", [](Tree& t) { t.image->anchorX = 0; }},
        {"hidden", [](Tree& t) { t.rect->isVisible = false; }},
        {"fully transparent group", [](Tree& t) { t.group->alpha = 0; }},
        {"clip", [](Tree& t) { t.group->setClip(0, 0, 5, 5); }},
        {"rect size", [](Tree& t) { t.rect->setWidth(12); }},
        {"rect fill", [](Tree& t) { t.rect->fill.g = 0.5f; }},
        {"rect stroke", [](Tree& t) { t.rect->strokeWidth = 1; }},
        {"rect corners", [](Tree& t) { t.rect->cornerRadius = 2; }},
        {"image tint", [](Tree& t) { t.image->fill.a = 0.2f; }},
        {"image blend", [](Tree& t) { t.image->blend = eng::BlendMode::kAdd; }},
        {"image size", [](Tree& t) { t.image->setHeight(8); }},
        {"another picture",
         [](Tree& t) {
             // Name, size and place in the group match the old image, so only the texture object
             // tells the two apart.
             auto other = std::make_shared<eng::Image>("a.png", std::make_shared<Picture>(), 4, 4);
             t.group->remove(*t.image);
             t.group->insert(other);
         }},
        {"text", [](Tree& t) { t.text->setText("ho"); }},
        {"a longer text", [](Tree& t) { t.text->setText("hi there, a text past eight bytes"); }},
        {"text size", [](Tree& t) { t.text->setFontSize(20); }},
        {"text colour", [](Tree& t) { t.text->color.r = 0; }},
        {"embossed", [](Tree& t) { t.text->embossed = true; }},
        {"added", [](Tree& t) { t.root->insert(std::make_shared<eng::Rect>(1, 1)); }},
        {"removed", [](Tree& t) { t.group->remove(*t.rect); }},
        {"order", [](Tree& t) { t.rect->toFront(); }},
        {"moved to another group", [](Tree& t) { t.root->insert(t.rect); }},
    };
    for (const auto& [what, change] : cases) {
        // A new tree for each case keeps one change from hiding or causing the next.
        Tree t;
        change(t);
        EXPECT_TRUE(t.record.changed(*t.root)) << what;
        // changed() also stores what it has just seen, so the same tree must count as unchanged on
        // the second call.
        EXPECT_FALSE(t.record.changed(*t.root)) << what << ", the frame after";
    }
}

TEST(FrameRecord, WhatDrawsNothingIsNoChange) {
    using Change = std::function<void(Tree&)>;
    // These changes touch the tree but not the picture; reporting one would mean drawing a frame
    // that looks the same as the last.
    const std::pair<const char*, Change> cases[] = {
        {"name", [](Tree& t) { t.rect->name = "box"; }},
        {"touch handler",
         [](Tree& t) { t.rect->onTouch = [](const eng::TouchEvent&) { return true; }; }},
        {"hit-testable", [](Tree& t) { t.rect->isHitTestable = true; }},
        {"the same value again", [](Tree& t) { t.text->setText("hi"); }},
        {"a hidden object moved",
         [](Tree& t) {
             // Hiding the rect is itself a drawn change, so it is recorded here first. What
             // remains for the check after the case is only the move of an object that is already
             // hidden.
             t.rect->isVisible = false;
             t.record.changed(*t.root);
             t.rect->x = 50;
         }},
        {"a hidden object added",
         [](Tree& t) {
             auto ghost = std::make_shared<eng::Rect>(1, 1);
             // It is hidden before it is inserted, so there is no moment at which the record could
             // see it drawn.
             ghost->isVisible = false;
             t.root->insert(ghost);
         }},
    };
    for (const auto& [what, change] : cases) {
        Tree t;
        change(t);
        EXPECT_FALSE(t.record.changed(*t.root)) << what;
    }
}

}  // namespace
