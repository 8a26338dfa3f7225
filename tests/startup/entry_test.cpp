#include <gtest/gtest.h>

#include "support/headless_app.hpp"

namespace {

// The entry sequence's calls into the game network: at start on a phone, and on every
// application-start event.
int initGcCalls(const std::string& device) {
    testing_support::HeadlessApp run;
    game::AppOptions options = run.options();
    options.engine.device = device;
    run.create(std::move(options));
    if (!run.app) return -1;
    int calls = 0;
    run.app->hooks.initGC = [&] { ++calls; };
    run.app->main();
    run.advance(100);
    return calls;
}

}  // namespace

TEST(EntrySequence, GameNetworkSignInAtStartAndOnTheStartEvent) {
    EXPECT_EQ(initGcCalls("android"), 2);
    EXPECT_EQ(initGcCalls("ios"), 2);
    EXPECT_EQ(initGcCalls(""), 1);
}
