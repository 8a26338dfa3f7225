/*
 * Prints an object's address, so two live objects get different text.
 */
#include "toolkit/object_identity.hpp"

#include <cstdio>

namespace game {

std::string objectIdentity(const void* obj) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%p", obj);
    return buf;
}

}  // namespace game
