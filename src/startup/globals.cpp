#include "startup/globals.hpp"

#include <cstdio>

namespace game {

std::string appBuildName() {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", APP_VERSION / 100.0);
    return text;
}

}  // namespace game
