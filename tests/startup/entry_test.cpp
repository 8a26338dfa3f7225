#include <gtest/gtest.h>

#include "app.hpp"
#include "engine/fake_http.hpp"
#include "engine/recording_audio.hpp"
#include "support/temp_dir.hpp"

namespace {

// The entry sequence's calls into the game network: at start on a phone, and on every
// application-start event.
int initGcCalls(const std::string& device) {
    testing_support::TempDir dir;
    game::AppOptions options;
    eng::EngineOptions& o = options.engine;
    o.headless = true;
    o.headlessScale = 1;
    o.resourceDir = GLIMMERLO_RESOURCE_DIR;
    o.documentsDir = dir.sub("documents");
    o.temporaryDir = dir.sub("tmp");
    o.device = device;
    o.audio = [](const eng::Clock& c) { return std::make_unique<eng::RecordingAudio>(c); };
    o.http = [](const eng::Clock& c) { return std::make_unique<eng::FakeHttp>(c); };
    std::string error;
    auto app = game::App::create(options, &error);
    EXPECT_TRUE(app) << error;
    if (!app) return -1;
    int calls = 0;
    app->hooks.initGC = [&] { ++calls; };
    app->main();
    app->engine().advance(100);
    return calls;
}

}  // namespace

TEST(EntrySequence, GameNetworkSignInAtStartAndOnTheStartEvent) {
    EXPECT_EQ(initGcCalls("android"), 2);
    EXPECT_EQ(initGcCalls("ios"), 2);
    EXPECT_EQ(initGcCalls(""), 1);
}
