// A headless App with a scripted network in a scratch documents folder (on /dev/shm when there is
// one, so that the store's synced writes cost nothing), for the fuzz targets.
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

    // Starts a new App: on an empty documents folder into which prepare may write, or on the
    // documents the last App left (restart). script queues answers before the entry sequence.
    game::App& launch(const std::function<void(const std::string& documentsDir)>& prepare,
                      const std::function<void(eng::FakeHttp&)>& script);
    game::App& restart(const std::function<void(eng::FakeHttp&)>& script);

    game::App& app() { return *app_; }

  private:
    std::string root_;
    std::unique_ptr<game::App> app_;

    game::App& start(const std::function<void(eng::FakeHttp&)>& script);
};

}  // namespace fuzzing
