// The ad networks of a phone played on the desktop: an advert is a full-screen card naming the
// network, with "Learn more" (a click) and, after a short delay, "Close". It covers everything, a
// native alert too, as a phone's advert view does. Only a phone has the networks' clients, so a
// desktop gets none.
#pragma once

#include <memory>
#include <string>

#include "engine/ad_network.hpp"
#include "engine/alert.hpp"
#include "engine/device.hpp"
#include "engine/graphics.hpp"
#include "engine/stage.hpp"
#include "engine/timer.hpp"

namespace eng {

class SandboxAdNetwork : public AdNetwork {
  public:
    static constexpr double kCloseDelayMs = 2000;

    SandboxAdNetwork(std::string name, Stage& stage, Graphics& graphics, Timers& timers,
                     AlertFonts fonts = {});
    ~SandboxAdNetwork() override;
    SandboxAdNetwork(const SandboxAdNetwork&) = delete;
    SandboxAdNetwork& operator=(const SandboxAdNetwork&) = delete;

    void start(const AdIdentity& identity, Listener listener) override;
    void preload() override;
    // Once started: the sandbox always has an advert at hand.
    bool hasAdReady() const override { return started_; }
    // False before the start and while a card is up.
    bool show(const AdShowOptions& options) override;

    bool showing() const { return card_ != nullptr; }

  private:
    std::string name_;
    Stage& stage_;
    Graphics& graphics_;
    Timers& timers_;
    AlertFonts fonts_;
    bool started_ = false;
    Listener listener_;
    std::shared_ptr<Group> card_;
    TimerHandle closeTimer_;

    void report(AdReport report);
    void close();
    ObjectPtr button(const std::string& name, const std::string& label, float y,
                     std::function<void()> action);
};

// The sandbox clients of every network for a phone (Android or iOS); none for a desktop.
std::unique_ptr<AdNetworks> deviceAdNetworks(const DeviceProfile& device, Stage& stage,
                                             Graphics& graphics, Timers& timers);

}  // namespace eng
