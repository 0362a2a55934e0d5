// Seedable random numbers, so tests and headless runs repeat exactly.
#pragma once

#include <cstdint>
#include <random>
#include <string>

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
    // The generator's whole state as text, and back; false for a text that
    // is not one.
    std::string state() const;
    bool set_state(const std::string& s);

  private:
    std::mt19937_64 gen_;
};

Random& random();

}  // namespace eng
