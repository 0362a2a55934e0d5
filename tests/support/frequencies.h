// Spectra for the sound tests: the power in each frequency bin, the most
// any Hann-windowed frame of the signal reaches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Frames of `n` samples (a power of two), half overlapping. Bin b is
// b * rate / n Hz.
std::vector<double> peak_frequencies(const std::vector<double>& signal, size_t n = 4096);
std::vector<double> peak_frequencies(const std::vector<int16_t>& signal, size_t n = 4096);

// The share of the signal's energy between `low` and `high` Hz, over all of
// its frames.
double band_share(const std::vector<int16_t>& signal, int rate, double low, double high);

// The pitch every 20 ms, from the peak of the autocorrelation of 40 ms
// frames between `low` and `high` Hz; 0 where a frame is quiet (15 dB
// under the loudest frame) or has no clear pitch.
std::vector<double> pitch_track(const std::vector<int16_t>& signal, int rate, double low,
                                double high);
