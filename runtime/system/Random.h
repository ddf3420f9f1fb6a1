#pragma once

#include <cstdint>
#include <random>

namespace rt {

// The platform's random source: uniform numbers in [0, 1). A fixed seed repeats a run.
class Random {
  public:
    explicit Random(std::uint64_t seed = clockSeed()) { reseed(seed); }

    void reseed(std::uint64_t seed) {
        seed_ = seed;
        engine_.seed(seed);
    }
    std::uint64_t seed() const { return seed_; }
    // Uniform in [0, 1): 53 random bits, so 1 is never returned.
    double next() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }

    // A seed taken from the clock, for runs without --seed.
    static std::uint64_t clockSeed();

  private:
    std::uint64_t seed_ = 0;
    std::mt19937_64 engine_;
};

}  // namespace rt
