// A typed id for something the engine runs on the game's behalf (a timer, a transition, a request),
// so that one kind cannot be cancelled with the other's id. Id 0 is never given out.
#pragma once

#include <cstdint>

namespace eng {

template <typename Tag>
struct Handle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const Handle& other) const { return id == other.id; }
    bool operator!=(const Handle& other) const { return id != other.id; }
    bool operator<(const Handle& other) const { return id < other.id; }
};

}  // namespace eng
