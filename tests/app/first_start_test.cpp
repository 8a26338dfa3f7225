// A first start's new documents wait for its first screen; what the player earns does not.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "state/progress.hpp"
#include "state/saver.hpp"
#include "support/headless_app.hpp"

namespace {

struct FirstStart : testing_support::HeadlessApp, ::testing::Test {
    // The document as a later start would find it on the disk.
    std::optional<eng::Json> onDisk(const std::string& name) {
        eng::Storage storage(dir.sub("res"), dir.sub("documents"), dir.sub("tmp"));
        game::Saver other(storage, [](const std::string&) {});
        return other.load(name);
    }
    // Up to the frame that draws the title.
    void startToTitle() {
        create(options());
        app->main();
        for (int i = 0; i < 1000 && scene() != "scene_title"; ++i) frame();
        ASSERT_EQ(scene(), "scene_title");
    }
};

TEST_F(FirstStart, NewDocumentsAreWrittenTheFrameAfterTheTitle) {
    startToTitle();
    for (const char* name : {"bsi.txt", "ltv.txt", "scores.txt"})
        EXPECT_FALSE(onDisk(name)) << name;
    frame();
    for (const char* name : {"bsi.txt", "ltv.txt", "scores.txt"}) EXPECT_TRUE(onDisk(name)) << name;
}

TEST_F(FirstStart, CoinsEarnedBeforeThenAreSavedAtOnce) {
    startToTitle();
    app->progress->setCoins(77);
    const auto scores = onDisk("scores.txt");
    ASSERT_TRUE(scores);
    EXPECT_EQ(scores->value("coins", 0), 77);
    EXPECT_TRUE(onDisk("bsi.txt"));  // the saves before it, first
}

TEST_F(FirstStart, AGameEndedBeforeTheTitleStillWritesThem) {
    create(options());
    app->main();
    frame();
    app.reset();
    EXPECT_TRUE(onDisk("bsi.txt"));
    EXPECT_TRUE(onDisk("scores.txt"));
}

}  // namespace
