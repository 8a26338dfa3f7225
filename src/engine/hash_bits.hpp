// Small helpers to fold drawn properties into one number, so that two draws can be told apart
// by a comparison.
#pragma once

#include <cstdint>
#include <cstring>

namespace eng {

inline uint64_t mixHash(uint64_t key, uint64_t value) {
    return (key ^ value) * 0x100000001B3ull;
}

inline uint64_t floatBits(float v) {
    uint32_t u;
    static_assert(sizeof u == sizeof v);
    std::memcpy(&u, &v, sizeof u);
    return u;
}

}  // namespace eng
