/*
 * Replays starts of the game against a recording game network and checks when the sign-in question
 * is asked and what is remembered about it. Each start builds a new GamenetworkUtils over the same
 * engine and saver, so the saved document carries over from run to run while the recorded calls
 * begin again from zero. A test then plays the network's part by finishing a login or reporting an
 * authentication, and moves the engine's clock forward to let the polls run. The expected answers
 * come from the module's flags and from the saved document.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/recording_game_network.hpp"
#include "social/gamenetwork_utils.hpp"
#include "state/saver.hpp"
#include "support/engine_doubles.hpp"

namespace {

using game::GameNetworkPlatform;
using game::GamenetworkUtils;

// A device with its own documents folder; each start() is one start of the game on it.
struct Device : testing_support::EngineDoubles {
    // Declared before the objects built on it, so it is destroyed after them: gn goes first, then
    // the network, the saver and the engine.
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<game::Saver> saver;
    eng::RecordingGameNetwork network;
    std::unique_ptr<GamenetworkUtils> gn;

    // A failed engine is reported as a test failure with its message, but the next line still uses
    // the engine, so a failure here ends the test program soon after.
    Device() {
        std::string error;
        engine = eng::Engine::create(engineOptions(), &error);
        if (!engine) ADD_FAILURE() << error;
        saver = std::make_unique<game::Saver>(engine->storage());
    }

    // One start of the game: the module loads "gn.txt" and start-up calls initGC.
    void start(GameNetworkPlatform platform, bool dontLoginOnFirstRun = false) {
        // The old module goes before its network is replaced, because it was built on that same
        // object. Saved documents and the engine's clock are left as they are, which makes this a
        // restart and not a new device.
        gn.reset();
        network = eng::RecordingGameNetwork();
        gn = std::make_unique<GamenetworkUtils>(*engine, *saver, network, platform,
                                                dontLoginOnFirstRun);
        gn->initGC();
    }

    // Gives nullopt when the saver has no document to offer. A comparison with false therefore
    // also proves that a record was saved, as nullopt does not equal false.
    std::optional<bool> savedLoggedInBefore() {
        auto doc = saver->load(GamenetworkUtils::kDocument);
        if (!doc) return std::nullopt;
        return eng::getBool(*doc, "loggedInBefore");
    }
};

class GameNetworkTest : public ::testing::Test, public Device {};

TEST_F(GameNetworkTest, AndroidFirstRunDeclinedIsNotAskedAgain) {
    start(GameNetworkPlatform::kAndroid);
    EXPECT_TRUE(gn->firstRun());
    EXPECT_EQ(savedLoggedInBefore(), false);  // saved at once
    ASSERT_EQ(network.logins().size(), 1u);
    EXPECT_TRUE(network.logins()[0].userInitiated);
    EXPECT_EQ(network.inits()[0].service, eng::GameNetworkService::kGooglePlay);
    network.finishLogin(false);
    // Runs one second past the last poll, so a poll that wrongly signed the player in would show
    // in the checks below.
    engine->advance(GamenetworkUtils::kPolls * GamenetworkUtils::kPollMs + 1000);
    EXPECT_FALSE(gn->loggedIntoGN());
    EXPECT_EQ(savedLoggedInBefore(), false);

    // Two later starts, so that the first of them is also shown not to bring the question back for
    // the second. The service is still initialised each time; what is missing is the login.
    for (int run = 0; run < 2; ++run) {
        start(GameNetworkPlatform::kAndroid);
        EXPECT_FALSE(gn->firstRun());
        EXPECT_EQ(network.inits().size(), 1u);
        EXPECT_TRUE(network.logins().empty()) << "run " << run;
    }
}

TEST_F(GameNetworkTest, AndroidFirstRunAsksAtEveryStartCallOfThatRun) {
    start(GameNetworkPlatform::kAndroid);
    // The first call has already saved the record, yet this one asks again: the choice rests on
    // the first-run state held by the module, not on a new look at the document.
    gn->initGC();  // the application-start event
    EXPECT_EQ(network.logins().size(), 2u);
}

TEST_F(GameNetworkTest, AndroidSignedInOnceIsSignedInAtEveryStart) {
    // Saved before any start, so run 0 is already not a first run.
    saver->save({{"loggedInBefore", true}}, GamenetworkUtils::kDocument);
    for (int run = 0; run < 3; ++run) {
        start(GameNetworkPlatform::kAndroid);
        ASSERT_EQ(network.logins().size(), 1u) << "run " << run;
        network.finishLogin(false);  // declined since
        engine->advance(GamenetworkUtils::kPolls * GamenetworkUtils::kPollMs);
        EXPECT_FALSE(gn->loggedIntoGN());
        EXPECT_TRUE(gn->loggedInBefore());  // never reset
    }
}

TEST_F(GameNetworkTest, AndroidFirstRunWithoutTheQuestionWhenTheGameSaysSo) {
    start(GameNetworkPlatform::kAndroid, true);
    EXPECT_EQ(network.inits().size(), 1u);
    EXPECT_TRUE(network.logins().empty());
}

TEST_F(GameNetworkTest, SignInConfirmedAtOnce) {
    start(GameNetworkPlatform::kAndroid);
    // The clock is not moved here, so the result cannot come from a poll.
    network.finishLogin(true);
    EXPECT_TRUE(gn->loggedIntoGN());
    EXPECT_EQ(savedLoggedInBefore(), true);
}

TEST_F(GameNetworkTest, SecondPollConfirmsAndTheThirdDoesNotRun) {
    start(GameNetworkPlatform::kAndroid);
    network.finishLogin(false);
    // Reaches 10.1 s, just past the first poll, which finds no connection. The next advance ends
    // at 20.1 s, just past the second.
    engine->advance(GamenetworkUtils::kPollMs + 100);
    EXPECT_FALSE(gn->loggedIntoGN());
    network.setConnected(true);
    engine->advance(GamenetworkUtils::kPollMs);  // 20 s after the listener
    EXPECT_TRUE(gn->loggedIntoGN());
    EXPECT_EQ(savedLoggedInBefore(), true);
    // A third poll would now learn the signed-out answer.
    network.setConnected(false);
    // Ends at 40.1 s, well past the 30 s at which a third poll would have run.
    engine->advance(2 * GamenetworkUtils::kPollMs);
    EXPECT_TRUE(gn->loggedIntoGN());
}

TEST(GameNetwork, ThreePollsTenSecondsApart) {
    struct Case {
        double connectAtMs;  // after the declined sign-in
        double checkAtMs;
        bool signedIn;
    };
    const Case cases[] = {
        {5000, 9900, false},    // before the first poll
        {5000, 10100, true},    // the first poll
        {25000, 29900, false},  // between the second and the third
        {25000, 30100, true},   // the third poll
        {30500, 60000, false},  // after the last poll nobody looks
    };
    // A new device for each case keeps a sign-in saved by one case out of the next. For the second
    // row the clock moves 5000 ms, the connection appears, and 5100 ms more passes the poll at 10
    // s.
    for (const Case& c : cases) {
        Device d;
        d.start(GameNetworkPlatform::kAndroid);
        d.network.finishLogin(false);
        d.engine->advance(c.connectAtMs);
        d.network.setConnected(true);
        d.engine->advance(c.checkAtMs - c.connectAtMs);
        EXPECT_EQ(d.gn->loggedIntoGN(), c.signedIn) << c.connectAtMs << " " << c.checkAtMs;
        EXPECT_EQ(d.gn->loggedInBefore(), c.signedIn) << c.connectAtMs << " " << c.checkAtMs;
    }
}

// No login is requested here; the report alone sets the state. A negative report is saved too, as
// the comparison with false would fail on a missing record.
TEST(GameNetwork, IosTakesGameCentersReport) {
    for (bool authenticated : {false, true}) {
        Device d;
        d.start(GameNetworkPlatform::kIos);
        ASSERT_EQ(d.network.inits().size(), 1u);
        EXPECT_EQ(d.network.inits()[0].service, eng::GameNetworkService::kGameCenter);
        EXPECT_TRUE(d.network.logins().empty());
        d.network.reportAuthenticated(authenticated);
        EXPECT_EQ(d.gn->loggedIntoGN(), authenticated);
        EXPECT_EQ(d.savedLoggedInBefore(), authenticated);
    }
}

// Both the call inside start and the one made here must leave the network alone.
TEST_F(GameNetworkTest, DesktopHasNoGameNetwork) {
    start(GameNetworkPlatform::kNone);
    gn->initGC();
    EXPECT_TRUE(network.inits().empty());
    EXPECT_TRUE(network.logins().empty());
}

TEST_F(GameNetworkTest, UntrustedRecordCountsAsFirstRun) {
    // A record without its digest is not trusted.
    engine->storage().write(eng::Area::kDocuments, GamenetworkUtils::kDocument,
                            "{\"loggedInBefore\":true}");
    start(GameNetworkPlatform::kAndroid);
    EXPECT_TRUE(gn->firstRun());
    EXPECT_FALSE(gn->loggedInBefore());
    EXPECT_EQ(network.logins().size(), 1u);
}

TEST_F(GameNetworkTest, SandboxSignsInAfterItsDelay) {
    eng::SandboxGameNetwork sandbox(engine->timers());
    // Built on the device's engine and saver but not through start, so this network answers by the
    // engine's timers and not by a call from the test.
    GamenetworkUtils android(*engine, *saver, sandbox, GameNetworkPlatform::kAndroid, false);
    android.initGC();
    engine->advance(eng::SandboxGameNetwork::kSignInDelayMs - 100);
    EXPECT_FALSE(android.loggedIntoGN());
    // Together the two advances end 100 ms after the delay, and the first ended 100 ms before it.
    engine->advance(200);
    EXPECT_TRUE(android.loggedIntoGN());
    EXPECT_EQ(savedLoggedInBefore(), true);
}

}  // namespace
