/*
 * Counts frames by duration and reads percentiles back by walking the counts up from the shortest.
 */
#include "engine/render/frame_times.h"

#include <algorithm>
#include <cmath>

namespace eng {

void FrameTimes::add(float seconds) {
    if (!(seconds >= 0)) return;  // NaN or negative: a clock fault, not a frame
    // Capped while still a float, since casting a huge or infinite value to int is undefined. 16.7
    // ms lands in bin 66, reported as 16.75.
    const int bin = int(std::min(seconds * 1000 / kBinMs, float(kBins - 1)));
    ++bins_[bin];
    ++count_;
}

float FrameTimes::percentile_ms(float part) const {
    if (count_ == 0) return 0;
    const int wanted = std::max(1, int(std::ceil(std::clamp(part, 0.0f, 1.0f) * float(count_))));
    int seen = 0;
    for (int b = 0; b < kBins; ++b) {
        seen += bins_[b];
        if (seen >= wanted) return float(b + 1) * kBinMs;
    }
    return float(kBins) * kBinMs;
}

}  // namespace eng
