// The whole game on a disk that fails: what the player is told and what stays on the disk.
#include <gtest/gtest.h>

#include "engine/alert.hpp"
#include "state/progress.hpp"
#include "state/saver.hpp"
#include "support/faulty_storage.hpp"
#include "support/headless_app.hpp"
#include "toolkit/toast.hpp"

namespace {

struct SavedProgressAppTest : ::testing::Test, testing_support::HeadlessApp {
    testing_support::FaultyStorage* storage = nullptr;

    void start() {
        game::AppOptions o = options();
        o.engine.storage = [this](const std::string& r, const std::string& d,
                                  const std::string& t) {
            auto faulty = std::make_unique<testing_support::FaultyStorage>(r, d, t);
            storage = faulty.get();
            return faulty;
        };
        create(std::move(o));
    }
};

TEST_F(SavedProgressAppTest, UnreadableScoresAreNeverSavedOverAndTheAlertShowsOnce) {
    start();
    app->loadModules();
    app->progress->setCoins(777);
    // Both documents of progress unreadable: one alert for the run.
    storage = nullptr;
    start();
    storage->failReads = {{"scores.txt", testing_support::FaultyStorage::kAlways},
                          {"questions_in_play.txt", testing_support::FaultyStorage::kAlways}};
    app->loadModules();
    auto shown = app->alert().current();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->title, "Saved progress unreadable");
    EXPECT_EQ(shown->message,
              "Your saved progress could not be read; nothing will be saved this time.");
    EXPECT_EQ(shown->buttons, std::vector<std::string>{"OK"});
    EXPECT_EQ(app->alert().waiting(), 0u);
    app->progress->setCoins(5);
    advance(100);
    app.reset();
    start();
    app->loadModules();
    EXPECT_EQ(app->progress->getCoins(), 777);  // the good copy and its values
    EXPECT_FALSE(app->alert().current());
}

TEST_F(SavedProgressAppTest, FailedSavesAreRetriedEachFrameAndThePlayerToldOnce) {
    start();
    app->loadModules();
    advance(100);
    storage->failWrites = testing_support::FaultyStorage::kAlways;
    app->progress->setCoins(40);
    EXPECT_EQ(app->state()["toast"], "Progress cannot be saved. Is the disk full?");
    app->toast->hide();
    advance(10000);
    EXPECT_FALSE(app->toast->current());  // told once only
    storage->failWrites = 0;
    advance(20000);  // the back-off has come round
    EXPECT_FALSE(app->saver->hasPending());
    storage->failWrites = 1;
    app->progress->setCoins(41);  // after a success, a new failure is told again
    EXPECT_EQ(app->state()["toast"], "Progress cannot be saved. Is the disk full?");
    app->engine().quit();  // the last try at quit lands it
    EXPECT_FALSE(app->saver->hasPending());
    app.reset();
    start();
    app->loadModules();
    EXPECT_EQ(app->progress->getCoins(), 41);
}

// The screens save in their own exit listeners, which run after the App's: a save that fails there
// still gets its last try when the game ends.
TEST_F(SavedProgressAppTest, ASaveThatFailsInALaterExitListenerLandsWhenTheGameEnds) {
    start();
    app->loadModules();
    app->saver->writeHeld();  // the start's new documents, as after the first screen
    advance(100);
    app->engine().addAppListener([this](eng::AppEvent event) {
        if (event != eng::AppEvent::kExit) return;
        storage->failWrites = 1;
        app->progress->setCoins(52);
    });
    app->engine().quit();
    EXPECT_TRUE(app->saver->hasPending());
    app.reset();
    start();
    app->loadModules();
    EXPECT_EQ(app->progress->getCoins(), 52);
}

}  // namespace
