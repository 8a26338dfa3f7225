// The game's one random source. Every draw of the game comes from it, so the seed it was given
// replays a run's puzzles, letters and effects.
#pragma once

#include <cstdint>
#include <random>

namespace game {

class RandomSource {
  public:
    explicit RandomSource(uint64_t seed);

    uint64_t seed() const { return seed_; }

    // A whole number drawn uniformly from 1..n (1 for n below 1).
    int64_t uniform(int64_t n);
    // A number drawn uniformly from [0, 1).
    double unit();
    // A seed for a generator of its own (a particle emitter's).
    unsigned childSeed();

  private:
    uint64_t seed_;
    std::mt19937_64 engine_;
};

// The current time in seconds, which seeds a run given no seed.
uint64_t seedFromClock();

}  // namespace game
