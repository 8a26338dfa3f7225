// Numbered diagnostic lines stacked down the screen in fixed slots, echoed to the console.
#pragma once

#include <optional>
#include <string>

#include "engine/display.hpp"
#include "engine/stage.hpp"
#include "engine/transition.hpp"
#include "engine/video.hpp"
#include "setup/config.hpp"
#include "setup/screen.hpp"
#include "toolkit/fonts.hpp"

namespace game {

class Fonts;

struct LogOptions {
    std::optional<eng::Color> textColor;  // white
    std::optional<eng::Color> bgColor;    // verydarkblue
    std::optional<int> pos;               // sets the line number and the slot
    double time = 10000;                  // total life in ms; 0 or less: until tapped
    float fontSize = 9;
    int fontNum = Fonts::kPlain;
    bool dontPrint = false;
};

class Log {
  public:
    Log(eng::Video& video, eng::Stage& stage, eng::Transitions& transitions, const Fonts& fonts,
        const Config& config, const ScreenMetrics& screen);

    void show(const std::string& text, const LogOptions& options = {});

    int slotCount() const { return slots_; }
    int lineNumber() const { return line_; }
    int slot() const { return slot_; }

  private:
    eng::Video& video_;
    eng::Stage& stage_;
    eng::Transitions& transitions_;
    const Fonts& fonts_;
    const Config& config_;
    const ScreenMetrics& screen_;
    int slots_;
    int line_ = 0;
    int slot_ = 0;
};

}  // namespace game
