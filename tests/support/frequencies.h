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
