// The install and session record: when the app was first used, in which version, how many launches
// so far and how long since the previous one. Everything is settled once, when the module loads.
#pragma once

#include <cstdint>

#include "engine/clock.hpp"
#include "engine/json.hpp"

namespace game {

class Saver;

class Bsi {
  public:
    Bsi(Saver& saver, const eng::Clock& clock);

    int64_t getVersionWhenInstalled() const;
    int64_t getFirstTimeUse() const;
    int64_t getTimeSinceLastUse() const { return timeSinceLastUse_; }
    int64_t getSessionNumber() const;
    int64_t getVersionLastRun() const { return versionLastRun_; }
    int64_t getTimeOfThisSessionStartup() const { return timeOfThisSessionStartup_; }

    // The document as saved ("bsi.txt").
    const eng::Json& savedData() const { return savedData_; }

  private:
    eng::Json savedData_;
    int64_t timeSinceLastUse_ = 0;
    int64_t versionLastRun_ = 0;
    int64_t timeOfThisSessionStartup_ = 0;
};

}  // namespace game
