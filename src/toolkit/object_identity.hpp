// A display object's identity as text, for names of work kept in a scope that belongs to it.
#pragma once

#include <string>

namespace game {

std::string objectIdentity(const void* obj);

}  // namespace game
