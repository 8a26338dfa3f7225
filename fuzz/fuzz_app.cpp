#include "fuzz_app.hpp"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "services/appsflyer_utils.hpp"
#include "services/gamethrive_utils.hpp"
#include "services/kiip_utils.hpp"
#include "state/bsi.hpp"
#include "state/language.hpp"
#include "state/ltv.hpp"
#include "state/settings.hpp"
#include "state/smart_file_loader.hpp"

namespace fs = std::filesystem;

namespace fuzzing {

namespace {

[[noreturn]] void die(const std::string& why) {
    std::fprintf(stderr, "fuzz set-up: %s\n", why.c_str());
    std::abort();
}

}  // namespace

FuzzApp::FuzzApp() {
    std::error_code error;
    std::string base = fs::is_directory("/dev/shm", error) ? "/dev/shm" : fs::temp_directory_path();
    std::string pattern = base + "/glimmerlo-fuzz-XXXXXX";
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
    app_.reset();
    std::error_code error;
    fs::remove_all(root_, error);
}

void FuzzApp::clearDocuments() {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(documents_, error))
        fs::remove_all(entry.path(), error);
}

void FuzzApp::reloadOnlineModules() {
    game::App& a = *app_;
    // The services hold the modules below.
    a.appsflyer_utils.reset();
    a.kiip_utils.reset();
    a.gamethrive_utils.reset();
    a.ltv.reset();
    a.settings.reset();
    a.language.reset();
    a.smartFileLoader.reset();
    a.bsi.reset();
    a.bsi = std::make_unique<game::Bsi>(a);
    a.smartFileLoader = std::make_unique<game::SmartFileLoader>(a);
    // The translation table's download ends at once, so no request outlives its loader.
    http_->answer("/vek/language.jsp", {0, 404, ""});
    a.language = std::make_unique<game::Language>(a);
    a.settings = std::make_unique<game::Settings>(a, a.startServicesAfterSettings());
    a.ltv = std::make_unique<game::Ltv>(a, a.ltvListeners());
    a.loadServices();
}

void FuzzApp::advance(double ms) {
    app_->engine().advance(ms);
    while (auto alert = app_->alert().current()) {
        if (alert->buttons.empty() || !app_->alert().press(alert->buttons.front()))
            app_->alert().dismiss();
    }
}

}  // namespace fuzzing
