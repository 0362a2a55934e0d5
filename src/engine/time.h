// Frame timing. `delta` is scaled by `scale` (0 freezes the game); the
// unscaled values follow the real (or, headless, the virtual) clock.
#pragma once

#include <cstdint>

namespace eng {

struct Time {
    float delta = 0;           // scaled frame time; the fixed step inside physics steps
    float unscaled_delta = 0;  // real frame time
    float scale = 1;           // global time scale
    float fixed_delta = 1.0f / 60.0f;
    double time = 0;       // scaled seconds since start
    double real_time = 0;  // unscaled seconds since start
    uint64_t frame = 0;
};

// The running engine's clock.
Time& time();
inline float delta_time() { return time().delta; }
inline float time_scale() { return time().scale; }
void set_time_scale(float scale);

}  // namespace eng
