/*
 * Writes one line of text to standard error, adding the newline.
 */
#include "engine/console.hpp"

#include <cstdio>

namespace eng {

void consoleLine(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
}

}  // namespace eng
