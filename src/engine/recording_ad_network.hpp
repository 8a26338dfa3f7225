// An ad network client for tests: it keeps what the game asked of it and reports what the test
// sets up (an advert ready or not, a refusal, a failure after the show), and the test can send any
// report of its own.
#pragma once

#include <vector>

#include "engine/ad_network.hpp"

namespace eng {

class RecordingAdNetwork : public AdNetwork {
  public:
    // What the client does when asked.
    bool adReady = true;
    bool acceptShow = true;
    // The show is taken but the advert fails: Failed is reported instead of Displayed.
    bool failAfterShow = false;

    // What the game asked.
    bool started = false;
    AdIdentity identity;
    int preloads = 0;
    std::vector<AdShowOptions> shows;

    void start(const AdIdentity& identity, Listener listener) override;
    void preload() override { ++preloads; }
    bool hasAdReady() const override { return adReady; }
    bool show(const AdShowOptions& options) override;

    // As the network would; nothing when no listener was given.
    void report(AdReport report);

  private:
    Listener listener_;
};

}  // namespace eng
