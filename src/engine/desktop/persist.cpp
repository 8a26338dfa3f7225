// The data folder is on the disk: a synced save is already durable.
#include "engine/persist.hpp"

namespace eng {

void persistSoon() {}
void persistNow() {}

}  // namespace eng
