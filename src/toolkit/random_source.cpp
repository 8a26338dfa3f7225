/*
 * Makes each draw from a single 64-bit Mersenne Twister, so a replay needs the same seed and the
 * same order of calls.
 */
#include "toolkit/random_source.hpp"

#include <limits>

namespace game {

RandomSource::RandomSource(uint64_t seed) : seed_(seed), engine_(seed) {}

void RandomSource::reseed(uint64_t seed) {
    seed_ = seed;
    engine_.seed(seed);
}

int64_t RandomSource::uniform(int64_t n) {
    // Returns before the engine is used, so such a call does not advance the sequence.
    if (n < 1) return 1;
    return std::uniform_int_distribution<int64_t>(1, n)(engine_);
}

double RandomSource::unit() {
    return std::uniform_real_distribution<double>(0, 1)(engine_);
}

unsigned RandomSource::childSeed() {
    return std::uniform_int_distribution<unsigned>(0,
                                                   std::numeric_limits<unsigned>::max())(engine_);
}

}  // namespace game
