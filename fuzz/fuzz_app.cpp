/*
 * Runs one headless game on a scripted network in a scratch folder, and rebuilds a set of online
 * modules on top of it for each simulated launch. The constructor makes the folder, starts the
 * game and moves its clock past start-up. After that a caller prepares documents, calls
 * reloadOnlineModules, scripts the network's answers and advances the clock; online() holds empty
 * pointers until the first reload. The modules borrow the App's saver, log and engine services, so
 * they must be dropped before the App goes.
 */
#include "fuzz_app.hpp"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "setup/globals.hpp"
#include "state/saver.hpp"

namespace fs = std::filesystem;

namespace fuzzing {

namespace {

// Aborts instead of returning, so a broken set-up stops the run at once and cannot pass for inputs
// that found nothing.
[[noreturn]] void die(const std::string& why) {
    std::fprintf(stderr, "fuzz set-up: %s\n", why.c_str());
    std::abort();
}

}  // namespace

FuzzApp::FuzzApp() {
    std::error_code error;
    // With the error argument, a failed look at /dev/shm counts as no directory instead of
    // throwing.
    std::string base = fs::is_directory("/dev/shm", error) ? "/dev/shm" : fs::temp_directory_path();
    std::string pattern = base + "/glimmerlo-fuzz-XXXXXX";
    // mkdtemp writes the chosen name over the six X's in place, so pattern holds the real path
    // afterwards.
    if (!mkdtemp(pattern.data())) die("no scratch folder");
    root_ = pattern;
    documents_ = root_ + "/documents";

    game::AppOptions options;
    options.launch.headless = true;
    options.launch.seed = 1;  // an input replays exactly
    eng::EngineOptions& o = options.engine;
    o.headless = true;
    o.headlessScale = 1;
    o.resourceDir = GLIMMERLO_RESOURCE_DIR;
    o.documentsDir = documents_;
    o.temporaryDir = root_ + "/tmp";
    o.device = "android";
    o.launchApps = false;
    o.http = [this](const eng::Clock& clock) {
        auto fake = std::make_unique<eng::FakeHttp>(clock);
        // Ownership leaves with the return below; http_ only borrows the client and is good no
        // longer than its new owner keeps it.
        http_ = fake.get();
        return fake;
    };
    std::string message;
    app_ = game::App::create(std::move(options), &message);
    if (!app_) die("the game does not start: " + message);
    app_->main();
    advance(3600);  // past the first settings call, unanswered
}

FuzzApp::~FuzzApp() {
    // The modules refer to objects of the App, so they go first. The folder goes last, once the
    // App that used it is gone.
    dropOnlineModules();
    app_.reset();
    std::error_code error;
    fs::remove_all(root_, error);
}

void FuzzApp::clearDocuments() {
    std::error_code error;
    // Only the disk changes here: modules already loaded keep their values until the next reload.
    for (const auto& entry : fs::directory_iterator(documents_, error))
        fs::remove_all(entry.path(), error);
}

// In reverse load order: each holds the ones loaded before it.
void FuzzApp::dropOnlineModules() {
    // Resetting an empty pointer does nothing, so this also works before the first reload.
    OnlineModules& m = online_;
    m.appsflyer.reset();
    m.kiip.reset();
    m.gamethrive.reset();
    m.ltv.reset();
    m.settings.reset();
    m.language.reset();
    m.loader.reset();
    m.server.reset();
    m.bsi.reset();
}

void FuzzApp::reloadOnlineModules() {
    game::App& a = *app_;
    eng::Engine& e = a.engine();
    // The callbacks below capture m and look a module up only when called. That lets the server
    // ask for settings, which are built after it, but no callback may run before the module it
    // uses exists.
    OnlineModules& m = online_;
    dropOnlineModules();
    m.bsi = std::make_unique<game::Bsi>(*a.saver, e.clock());
    m.server = std::make_unique<game::ServerRequests>(e.http(), a.hosts, a.config, *m.bsi, *a.log,
                                                      a.advertisingId,
                                                      [&m] { return m.settings->facts(); });
    m.loader = std::make_unique<game::SmartFileLoader>(e, *a.toast, *m.server);
    // The translation table's download ends at once, so no request outlives its loader.
    http_->answer("/vek/language.jsp", {0, 404, ""});
    m.language = std::make_unique<game::Language>(*a.saver, *m.loader, *a.log, a.config);
    m.settings = std::make_unique<game::Settings>(
        e, a.alert(), *a.saver, *a.toast, *a.log, *m.server, a.config,
        [&m] { return m.ltv->generateParamsString(); },
        [&m] {
            m.kiip->init();
            m.appsflyer->init();
        });
    game::LtvListeners told;
    told.adEvent = [&m](const std::string& event, const std::string& value) {
        m.appsflyer->sendTrackingWithEvent(event, value);
    };
    told.reported = [&m] { m.gamethrive->doCommonTags(); };
    m.ltv = std::make_unique<game::Ltv>(*a.saver, e.timers(), e.analytics(), *m.server, *m.settings,
                                        a.facebookSession(), std::move(told));
    m.gamethrive = std::make_unique<game::GamethriveUtils>(
        e.pushService(), a.alert(), *a.log, *m.bsi, *m.ltv,
        game::PushKeys{game::kGamethriveAppKey, game::kGoogleProjectNumber});
    m.kiip = std::make_unique<game::KiipUtils>(*m.settings, a.config.platform, e.rewardService());
    m.appsflyer = std::make_unique<game::AppsflyerUtils>(
        *m.settings, a.config.platform, *a.log, e.attribution(),
        game::AttributionKeys{game::build_keys::APPSFLYER_DEV_KEY, game::kAppleAppId});
}

void FuzzApp::advance(double ms) {
    app_->engine().advance(ms);
    // The current alert is asked for again on each pass, so one that comes up through a button
    // press is answered in the same call.
    while (auto alert = app_->alert().current()) {
        // An alert without buttons, or one whose press is refused, is dismissed; otherwise the
        // loop would keep meeting it.
        if (alert->buttons.empty() || !app_->alert().press(alert->buttons.front()))
            app_->alert().dismiss();
    }
}

}  // namespace fuzzing
