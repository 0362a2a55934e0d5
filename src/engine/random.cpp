/*
 * Draws bounded numbers from one generator and saves or restores its state through the standard
 * stream operators.
 */
#include "engine/random.h"

#include <sstream>

namespace eng {

int Random::range(int lo, int hi) {
    // An empty or reversed range uses up no draw.
    if (hi <= lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi - 1)(gen_);
}

float Random::range(float lo, float hi) {
    if (hi <= lo) return lo;
    return std::uniform_real_distribution<float>(lo, hi)(gen_);
}

std::string Random::state() const {
    std::ostringstream out;
    out << gen_;
    return out.str();
}

bool Random::set_state(const std::string& s) {
    std::istringstream in(s);
    // Read into a spare generator, so a bad text leaves gen_ unchanged.
    std::mt19937_64 g;
    in >> g;
    if (in.fail()) return false;
    gen_ = g;
    return true;
}

}  // namespace eng
