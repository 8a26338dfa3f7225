// The desktop reads its own facts (desktopProfile): the platform adds nothing.
#include "engine/device.hpp"

namespace eng {

std::string hostDevice() {
    return "";
}

}  // namespace eng
