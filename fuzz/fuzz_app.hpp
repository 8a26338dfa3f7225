// One headless App with a scripted network for a whole fuzz run, in a scratch documents folder (on
// /dev/shm when there is one, so that the store's synced writes cost nothing). Each input reloads
// only the online modules, as a restart would, which keeps the run fast: they are built here on
// the App's engine and toolkit, apart from the App's own.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app.hpp"
#include "engine/fake_http.hpp"
#include "rewards/appsflyer_utils.hpp"
#include "rewards/gamethrive_utils.hpp"
#include "rewards/kiip_utils.hpp"
#include "state/bsi.hpp"
#include "state/language.hpp"
#include "state/ltv.hpp"
#include "state/server_requests.hpp"
#include "state/settings.hpp"
#include "state/smart_file_loader.hpp"

namespace fuzzing {

// The online modules of one launch, in load order.
struct OnlineModules {
    std::unique_ptr<game::Bsi> bsi;
    std::unique_ptr<game::ServerRequests> server;
    std::unique_ptr<game::SmartFileLoader> loader;
    std::unique_ptr<game::Language> language;
    std::unique_ptr<game::Settings> settings;
    std::unique_ptr<game::Ltv> ltv;
    std::unique_ptr<game::GamethriveUtils> gamethrive;
    std::unique_ptr<game::KiipUtils> kiip;
    std::unique_ptr<game::AppsflyerUtils> appsflyer;
};

class FuzzApp {
  public:
    FuzzApp();
    ~FuzzApp();

    game::App& app() { return *app_; }
    eng::FakeHttp& http() { return *http_; }
    OnlineModules& online() { return online_; }
    const std::string& documentsDir() const { return documents_; }

    // Removes every file of the documents folder.
    void clearDocuments();
    // Drops the online modules and loads them again from the documents folder, in load order.
    void reloadOnlineModules();
    // Advances the clock; then answers and closes every alert that came up.
    void advance(double ms);

  private:
    void dropOnlineModules();

    std::string root_, documents_;
    eng::FakeHttp* http_ = nullptr;
    std::unique_ptr<game::App> app_;
    OnlineModules online_;
};

}  // namespace fuzzing
