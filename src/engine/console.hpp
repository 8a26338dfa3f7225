// Diagnostic lines for the developer. They go to standard error, because standard output carries
// the automation protocol.
#pragma once

#include <string>

namespace eng {

void consoleLine(const std::string& text);

}  // namespace eng
