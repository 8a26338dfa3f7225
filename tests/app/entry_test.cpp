#include <gtest/gtest.h>

#include "engine/recording_game_network.hpp"
#include "support/headless_app.hpp"

namespace {

// The game network's start-ups that the entry sequence causes: at start on a phone, and on the
// application-start event; none on a platform without a game network.
size_t gameNetworkStarts(const std::string& device) {
    testing_support::HeadlessApp run;
    game::AppOptions options = run.options();
    options.engine.device = device;
    eng::RecordingGameNetwork* network = nullptr;
    options.engine.gameNetwork = [&network](eng::Timers&) {
        auto recording = std::make_unique<eng::RecordingGameNetwork>();
        network = recording.get();
        return recording;
    };
    run.create(std::move(options));
    if (!run.app || !network) return 99;
    run.app->main();
    run.advance(100);
    return network->inits().size();
}

}  // namespace

TEST(EntrySequence, GameNetworkSignInAtStartAndOnTheStartEvent) {
    EXPECT_EQ(gameNetworkStarts("android"), 2u);
    EXPECT_EQ(gameNetworkStarts("ios"), 2u);
    EXPECT_EQ(gameNetworkStarts("desktop"), 0u);
    EXPECT_EQ(gameNetworkStarts(""), 0u);
}
