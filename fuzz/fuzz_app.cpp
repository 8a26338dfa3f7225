#include "fuzz_app.hpp"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace fuzzing {

FuzzApp::FuzzApp() {
    std::error_code error;
    std::string base = fs::is_directory("/dev/shm", error) ? "/dev/shm" : fs::temp_directory_path();
    std::string pattern = base + "/glimmerlo-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    root_ = pattern;
}

FuzzApp::~FuzzApp() {
    app_.reset();
    std::error_code error;
    fs::remove_all(root_, error);
}

game::App& FuzzApp::launch(const std::function<void(const std::string&)>& prepare,
                           const std::function<void(eng::FakeHttp&)>& script) {
    app_.reset();
    const std::string documents = root_ + "/documents";
    std::error_code error;
    fs::remove_all(documents, error);
    fs::create_directories(documents, error);
    if (prepare) prepare(documents);
    return start(script);
}

game::App& FuzzApp::restart(const std::function<void(eng::FakeHttp&)>& script) {
    app_.reset();
    return start(script);
}

game::App& FuzzApp::start(const std::function<void(eng::FakeHttp&)>& script) {
    game::AppOptions options;
    options.launch.headless = true;
    eng::EngineOptions& o = options.engine;
    o.headless = true;
    o.headlessScale = 1;
    o.resourceDir = GLIMMERLO_RESOURCE_DIR;
    o.documentsDir = root_ + "/documents";
    o.temporaryDir = root_ + "/tmp";
    o.device = "android";
    o.launchApps = false;
    eng::FakeHttp* fake = nullptr;
    o.http = [&fake](const eng::Clock& clock) {
        auto http = std::make_unique<eng::FakeHttp>(clock);
        fake = http.get();
        return http;
    };
    std::string message;
    app_ = game::App::create(std::move(options), &message);
    if (!app_) {
        std::fprintf(stderr, "cannot start the game: %s\n", message.c_str());
        std::abort();
    }
    if (script) script(*fake);
    app_->main();
    return *app_;
}

}  // namespace fuzzing
