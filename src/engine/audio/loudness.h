// Loudness as the ear hears it, by the EBU R128 measure (libebur128): in
// LUFS, K-weighted and gated, so that clips and mixes of any make compare.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

struct Loudness {
    double integrated = -HUGE_VAL;  // the whole, gated (LUFS)
    double loudest = -HUGE_VAL;     // the loudest 400 ms (momentary, LUFS)
    double range = 0;               // loudness range (LU)
    double peak = 0;                // the largest sample, 0 to 1 of full scale
};

// `samples` hold `channels` (1 or 2) interleaved. A clip shorter than 400 ms
// is measured as if silence followed it, so its loudest 400 ms hold it whole.
Loudness measure_loudness(const std::vector<float>& samples, int channels, int rate);
Loudness measure_loudness(const std::vector<int16_t>& samples, int channels, int rate);

}  // namespace eng
