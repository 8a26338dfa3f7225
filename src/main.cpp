/*
 * Runs the program from command line to exit status. main() first answers the requests that need
 * no game, then checks the resources and the push file, claims the data folder, creates the app
 * and starts it. After that one of automation, a screenshot or the normal loop runs, in that order
 * of preference. Failures reported here go to standard error and end with 1 when the app or the
 * screenshot fails, 2 for bad arguments, files or folders, and 3 when another copy holds the data
 * folder.
 */
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app.hpp"
#include "content/gamedata.hpp"
#include "engine/data_folder.hpp"
#include "engine/file_lock.hpp"
#include "engine/message_box.hpp"
#include "setup/globals.hpp"
#include "startup/automation.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {

namespace fs = std::filesystem;

// Hands the status back so that a caller can report and return in one statement.
int fail(const std::string& message, int status) {
    std::fprintf(stderr, "glimmerlo: %s\n", message.c_str());
    return status;
}

bool resourcesPresent(const std::string& dir) {
    // With an error_code, a missing or unreadable path answers false instead of throwing.
    std::error_code ec;
    return fs::is_directory(fs::path(dir) / "images", ec);
}

game::AppOptions appOptions(const game::LaunchOptions& launch) {
    game::AppOptions options;
    options.launch = launch;
    eng::EngineOptions& e = options.engine;
    e.headless = launch.headless;
    e.drawEveryFrame = launch.drawEveryFrame;
    e.resourceDir = launch.resourceDir.empty() ? GLIMMERLO_RESOURCE_DIR : launch.resourceDir;
    e.documentsDir = launch.dataDir.empty() ? game::defaultDataDir() : launch.dataDir;
    // Built from the documentsDir just chosen, so it must come after it: a data folder /a gives
    // /a/.tmp.
    e.temporaryDir = (fs::path(e.documentsDir) / ".tmp").string();
    e.device = launch.device == "desktop" ? "" : launch.device;
    e.analyticsAddress = launch.analytics;
    return options;
}

constexpr int kAlreadyRunning = 3;

// One copy of the game per data folder: the folder is made ready and locked before anything in it
// is read, and the lock is held until the game ends. 0 when this copy may go on, else the exit
// status; a second copy reads and writes nothing.
int claimDataFolder(const game::LaunchOptions& launch, const std::string& dir,
                    std::unique_ptr<eng::FileLock>& lock) {
    std::string error = eng::prepareDataFolder(dir);
    if (!error.empty()) return fail(error, 2);
    // The lock file lives inside the folder, which is why the folder has to exist by now.
    lock = std::make_unique<eng::FileLock>((fs::path(dir) / "glimmerlo.lock").string());
    switch (lock->state()) {
        case eng::FileLock::State::kHeld:
            return 0;
        case eng::FileLock::State::kRefused:
            return fail("the data folder " + dir + " cannot be used: " + lock->error(), 2);
        case eng::FileLock::State::kBusy:
            break;
    }
    // Only kBusy gets here. A headless run skips the message box and gets the text on standard
    // error alone.
    if (!launch.headless)
        eng::showMessageWithoutWindow(game::kAppName, game::kAppName + " is already running");
    return fail(game::kAppName + " is already running on the data folder " + dir, kAlreadyRunning);
}

int screenshotAndExit(game::App& app, const game::LaunchOptions& launch) {
    // Game time is moved on first, so the picture shows the state after screenshotAfterMs.
    app.engine().advance(launch.screenshotAfterMs);
    std::string error;
    if (!app.engine().screenshot(launch.screenshot, &error))
        return fail("could not save the screenshot: " + error, 1);
    return 0;
}

#ifdef __EMSCRIPTEN__
// The page's view of the running game, read-only: what a browser test checks.
game::App* pageApp = nullptr;
// Owns the text whose c_str() the page receives: a pointer into it stays good only until a call of
// either function below refills it.
std::string pageAnswer;
#endif

}  // namespace

#ifdef __EMSCRIPTEN__
extern "C" EMSCRIPTEN_KEEPALIVE const char* glimmerlo_state() {
    pageAnswer = pageApp ? eng::dumpJson(pageApp->state()) : "null";
    return pageAnswer.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* glimmerlo_tree() {
    if (!pageApp) return "null";
    game::App& game = *pageApp;
    pageAnswer = eng::dumpJson(
        game::treeAnswer({game.engine(), game.alert(), [&game] { return game.state(); }}));
    return pageAnswer.c_str();
}
#endif

int main(int argc, char** argv) {
    game::ParseResult parsed =
        game::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) return fail(parsed.error + " (see --help)", 2);
    const game::LaunchOptions& launch = parsed.options;
    if (launch.help) {
        std::fputs(game::usageText().c_str(), stdout);
        return 0;
    }
    if (launch.version) {
        std::printf("%s %s\n", game::kAppName.c_str(), game::appBuildName().c_str());
        return 0;
    }
    if (launch.catalogue) {
        std::fputs(game::catalogueJson(game::Gamedata()).c_str(), stdout);
        return 0;
    }

    game::AppOptions options = appOptions(launch);
    if (!resourcesPresent(options.engine.resourceDir))
        return fail("the resources folder " + options.engine.resourceDir +
                        " is missing or has no images (give --resources DIR)",
                    2);
    // The message file is read before the data folder is claimed, so a bad one ends the run with
    // nothing there touched.
    eng::PushMessage push;
    if (!launch.push.empty()) {
        std::string why = eng::pushMessageFromFile(launch.push, push);
        if (!why.empty()) return fail("--push: " + why, 2);
    }
    // Declared before app and so destroyed after it: the folder stays locked while the app is
    // taken down.
    std::unique_ptr<eng::FileLock> lock;
    if (int status = claimDataFolder(launch, options.engine.documentsDir, lock)) return status;
    std::string error;
    auto app = game::App::create(options, &error);
    if (!app) {
        if (!launch.headless)
            error += "; to play without a window run with --headless, or under xvfb-run";
        return fail(error, 1);
    }
    // Set before app->main(), so the notification is already in place when the game starts.
    if (!launch.launchNotification.empty()) {
        eng::Notification n;
        n.alert = launch.launchNotification;
        app->engine().services().setLaunchNotification(n);
    }
    app->main();
    if (!launch.push.empty()) {
        eng::Engine& engine = app->engine();
        // The listener outlives this block, so it copies the message; delivery waits for kStart.
        engine.addAppListener([&engine, push](eng::AppEvent event) {
            if (event == eng::AppEvent::kStart) engine.pushSandbox().deliver(push);
        });
    }

    if (launch.automation) {
        // Buffered standard streams: a long line then streams through in blocks, not a read a
        // character. Nothing else writes to standard output from here on.
        std::ios::sync_with_stdio(false);
        game::App& game = *app;
        return game::runAutomation({game.engine(), game.alert(), [&game] { return game.state(); }},
                                   std::cin, std::cout);
    }
    if (!launch.screenshot.empty()) return screenshotAndExit(*app, launch);
#ifdef __EMSCRIPTEN__
    // Set just before the loop: until now both page functions answer "null".
    pageApp = app.get();
#endif
    return app->engine().run();
}
