// Seedable random numbers, so tests and headless runs repeat exactly.
#pragma once

#include <cstdint>
#include <random>

namespace eng {

class Random {
  public:
    explicit Random(uint64_t seed = 1) : gen_(seed) {}
    void seed(uint64_t s) { gen_.seed(s); }
    // An integer in [lo, hi), the upper bound never drawn.
    int range(int lo, int hi);
    // A float in [lo, hi].
    float range(float lo, float hi);
    float value() { return range(0.0f, 1.0f); }

  private:
    std::mt19937_64 gen_;
};

Random& random();

}  // namespace eng
