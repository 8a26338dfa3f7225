// The game's one random source. Every draw of the game comes from it, so the seed it was given
// replays a run's puzzles, letters and effects.
#pragma once

#include <cstdint>
#include <random>

namespace game {

class RandomSource {
  public:
    // Unseeded until reseed: the ad rotation seeds it once, as it loads.
    RandomSource() = default;
    explicit RandomSource(uint64_t seed);

    void reseed(uint64_t seed);
    uint64_t seed() const { return seed_; }

    // A whole number drawn uniformly from 1..n (1 for n below 1).
    int64_t uniform(int64_t n);
    // A number drawn uniformly from [0, 1).
    double unit();
    // A seed for a generator of its own (a particle emitter's).
    unsigned childSeed();

  private:
    uint64_t seed_ = 0;
    std::mt19937_64 engine_;
};

}  // namespace game
