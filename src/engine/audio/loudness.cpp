/*
 * Feeds a clip to libebur128 in 10 ms steps, keeping the highest momentary reading, then takes
 * gated loudness, range and peak from the same state. The 16-bit overload converts to float and
 * calls the float one. Invalid arguments or a failed init return the defaults.
 */
#include "engine/audio/loudness.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace eng {

Loudness measure_loudness(const std::vector<float>& samples, int channels, int rate) {
    Loudness out;
    if (channels < 1 || rate <= 0) return out;
    // ebur128_destroy takes a pointer to the pointer, so the deleter passes the address of its own
    // copy.
    std::unique_ptr<ebur128_state, void (*)(ebur128_state*)> st(
        ebur128_init(unsigned(channels), unsigned(rate),
                     EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_SAMPLE_PEAK),
        [](ebur128_state* s) { ebur128_destroy(&s); });
    if (!st) return out;
    // Fed 10 ms at a time, the momentary loudness is read as it goes.
    const size_t step = size_t(rate / 100) * size_t(channels);
    std::vector<float> v = samples;
    // Appends 400 ms of zeros: at 48000 Hz stereo, 19200 frames or 38400 samples.
    v.resize(v.size() + size_t(rate * 4 / 10) * size_t(channels), 0.0f);
    for (size_t at = 0; at < v.size(); at += step) {
        const size_t n = std::min(step, v.size() - at);
        ebur128_add_frames_float(st.get(), v.data() + at, n / size_t(channels));
        double m = -HUGE_VAL;
        if (ebur128_loudness_momentary(st.get(), &m) == EBUR128_SUCCESS)
            out.loudest = std::max(out.loudest, m);
    }
    ebur128_loudness_global(st.get(), &out.integrated);
    ebur128_loudness_range(st.get(), &out.range);
    for (int c = 0; c < channels; ++c) {
        double p = 0;
        ebur128_sample_peak(st.get(), unsigned(c), &p);
        out.peak = std::max(out.peak, p);
    }
    return out;
}

Loudness measure_loudness(const std::vector<int16_t>& samples, int channels, int rate) {
    std::vector<float> v(samples.size());
    // -32768 becomes exactly -1 and 32767 just under 1.
    std::transform(samples.begin(), samples.end(), v.begin(),
                   [](int16_t x) { return float(x) / 32768.0f; });
    return measure_loudness(v, channels, rate);
}

}  // namespace eng
