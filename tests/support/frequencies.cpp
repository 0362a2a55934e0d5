/*
 * Measures the spectrum and pitch of sampled sound. The two spectral measures cut the signal into
 * half-overlapping Hann-windowed frames and pass each through the same in-place FFT, one keeping
 * the highest power per bin, the other summing power inside and outside a band. Pitch is found
 * without the FFT, by comparing each frame with itself shifted in time.
 */
#include "support/frequencies.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace {

// An in-place radix-2 FFT.
void fft(std::vector<std::complex<double>>& x) {
    const size_t n = x.size();
    // Puts the input in bit-reversed order, with j counting in reversed bits; for n = 8, entries 1
    // and 4 swap, as do 3 and 6. Testing i < j keeps a pair from being swapped back. This needs n
    // to be a power of two.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(x[i], x[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2 * M_PI / double(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> wk = 1;
            for (size_t k = 0; k < len / 2; ++k, wk *= w) {
                const auto u = x[i + k], v = x[i + k + len / 2] * wk;
                x[i + k] = u + v;
                x[i + k + len / 2] = u - v;
            }
        }
    }
}

}  // namespace

std::vector<double> peak_frequencies(const std::vector<double>& s, size_t n) {
    std::vector<double> most(n / 2, 0);
    // The first frame is taken even from a short signal, padded with zeros; later ones need at
    // least half their samples. With n = 4096, 5000 samples give frames at 0 and 2048.
    for (size_t at = 0; at == 0 || at + n / 2 <= s.size(); at += n / 2) {
        std::vector<std::complex<double>> x(n);
        for (size_t i = 0; i < n && at + i < s.size(); ++i)
            x[i] = s[at + i] * (0.5 - 0.5 * std::cos(2 * M_PI * double(i) / double(n)));
        fft(x);
        for (size_t b = 0; b < n / 2; ++b) most[b] = std::max(most[b], std::norm(x[b]));
    }
    return most;
}

std::vector<double> peak_frequencies(const std::vector<int16_t>& s, size_t n) {
    return peak_frequencies(std::vector<double>(s.begin(), s.end()), n);
}

double band_share(const std::vector<int16_t>& s, int rate, double low, double high) {
    constexpr size_t n = 2048;
    double in = 0, all = 0;
    for (size_t at = 0; at < s.size(); at += n / 2) {
        std::vector<std::complex<double>> x(n);
        for (size_t i = 0; i < n && at + i < s.size(); ++i)
            x[i] = double(s[at + i]) * (0.5 - 0.5 * std::cos(2 * M_PI * double(i) / double(n)));
        fft(x);
        // Bin 0 is skipped so that a constant offset does not count as energy.
        for (size_t b = 1; b < n / 2; ++b) {
            const double f = double(b) * rate / double(n), e = std::norm(x[b]);
            all += e;
            if (f >= low && f <= high) in += e;
        }
    }
    return all > 0 ? in / all : 0;
}

std::vector<double> pitch_track(const std::vector<int16_t>& s, int rate, double low, double high) {
    const size_t frame = size_t(rate / 25), hop = size_t(rate / 50);
    std::vector<double> energy, out;
    for (size_t at = 0; at + frame <= s.size(); at += hop) {
        double e = 0;
        for (size_t i = 0; i < frame; ++i) e += double(s[at + i]) * s[at + i];
        energy.push_back(e);
    }
    const double top = energy.empty() ? 0 : *std::max_element(energy.begin(), energy.end());
    for (size_t k = 0; k < energy.size(); ++k) {
        const size_t at = k * hop;
        // In an all-zero signal nothing falls below top / 30, but no lag is found later, so the
        // result is still 0.
        if (energy[k] < top / 30) {
            out.push_back(0);
            continue;
        }
        double best = 0;
        size_t lag = 0;
        for (size_t l = size_t(rate / high); l <= size_t(rate / low) && l < frame; ++l) {
            double c = 0;
            for (size_t i = 0; i + l < frame; ++i) c += double(s[at + i]) * s[at + i + l];
            // Longer lags overlap in fewer samples; dividing by that count keeps them comparable.
            c /= double(frame - l);
            if (c > best) best = c, lag = l;
        }
        // The peak must exceed 30% of the frame's mean power. At 16000 Hz, a lag of 80 samples
        // then gives 200 Hz.
        const bool clear = lag > 0 && best > 0.3 * energy[k] / double(frame);
        out.push_back(clear ? double(rate) / double(lag) : 0);
    }
    return out;
}
