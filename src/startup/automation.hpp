// The automation session: JSON commands a line on one stream, one answer a line on the other.
#pragma once

#include <iosfwd>

namespace game {

class App;

// Runs until "quit" or the end of the input; returns the exit status.
int runAutomation(App& app, std::istream& in, std::ostream& out);

}  // namespace game
