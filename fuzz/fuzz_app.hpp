// One headless App with a scripted network for a whole fuzz run, in a scratch documents folder (on
// /dev/shm when there is one, so that the store's synced writes cost nothing). Each input reloads
// only the online modules, as a restart would, which keeps the run fast.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app.hpp"
#include "engine/fake_http.hpp"

namespace fuzzing {

class FuzzApp {
  public:
    FuzzApp();
    ~FuzzApp();

    game::App& app() { return *app_; }
    eng::FakeHttp& http() { return *http_; }
    const std::string& documentsDir() const { return documents_; }

    // Removes every file of the documents folder.
    void clearDocuments();
    // Drops the online modules and loads them again from the documents folder, in load order.
    void reloadOnlineModules();
    // Advances the clock; then answers and closes every alert that came up.
    void advance(double ms);

  private:
    std::string root_, documents_;
    eng::FakeHttp* http_ = nullptr;
    std::unique_ptr<game::App> app_;
};

}  // namespace fuzzing
