// Numbered diagnostic lines stacked down the screen in fixed slots, echoed to the console.
#pragma once

#include <optional>
#include <string>

#include "engine/display.hpp"

namespace game {

class App;

struct LogOptions {
    std::optional<eng::Color> textColor;  // white
    std::optional<eng::Color> bgColor;    // verydarkblue
    std::optional<int> pos;               // sets the line number and the slot
    double time = 10000;                  // total life in ms; 0 or less: until tapped
    float fontSize = 9;
    int fontNum = 0;
    bool dontPrint = false;
};

class Log {
  public:
    explicit Log(App& app);

    void show(const std::string& text, const LogOptions& options = {});

    int slotCount() const { return slots_; }
    int lineNumber() const { return line_; }
    int slot() const { return slot_; }

  private:
    App& app_;
    int slots_;
    int line_ = 0;
    int slot_ = 0;
};

}  // namespace game
