#include "scenes/synth.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/audio/loudness.h"

namespace {

constexpr float kTau = 6.2831853f;

// The step a hard edge leaves once it is band-limited, less the hard step
// itself, over the two samples either side (t: phase, dt: phase per sample).
float blep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// The same for a corner (a change of slope), as a triangle has.
float blamp(float t, float dt) {
    if (t < dt) {
        t = t / dt - 1;
        return -t * t * t / 3;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt + 1;
        return t * t * t / 3;
    }
    return 0;
}

// A Kaiser-windowed sinc low-pass at the inner rate: flat to 18 kHz, more
// than 75 dB down from 20 kHz. Taking every fourth sample after it folds
// nothing back.
constexpr int kTaps = 511;
const std::array<float, kTaps>& lowpass() {
    static const std::array<float, kTaps> h = [] {
        std::array<float, kTaps> t{};
        const double fc = 19000.0 / double(4 * Synth::kRate), beta = 7.8;
        const double mid = (kTaps - 1) / 2.0;
        double sum = 0;
        for (int i = 0; i < kTaps; ++i) {
            const double x = double(i) - mid;
            const double sinc = x == 0 ? 2 * fc : std::sin(2 * M_PI * fc * x) / (M_PI * x);
            const double r = x / mid;
            const double w =
                std::cyl_bessel_i(0.0, beta * std::sqrt(1 - r * r)) / std::cyl_bessel_i(0.0, beta);
            t[size_t(i)] = float(sinc * w);
            sum += sinc * w;
        }
        for (float& v : t) v = float(v / sum);
        return t;
    }();
    return h;
}

}  // namespace

Synth::Synth(float seconds, bool loop)
    : loop_(loop), buf_(kOver * size_t(std::max(0.0f, seconds) * float(kRate)), 0.0f) {}

void Synth::add(const Note& n) {
    if (buf_.empty() || n.length <= 0) return;
    const float rate = float(kInner);
    const size_t first = size_t(std::max(0.0f, n.start) * rate);
    const size_t count = size_t(n.length * rate);
    const float glide_to = n.freq_end < 0 ? n.freq : n.freq_end;
    const float cut_to = n.cutoff_end < 0 ? n.cutoff : n.cutoff_end;
    float phase = 0, low = 0, band = 0;
    for (size_t i = 0; i < count; ++i) {
        const float t = float(i) / rate;
        const float u = t / n.length;
        // Glides evenly in pitch; most notes hold theirs, and a power per
        // sample at the inner rate is dear.
        float f = glide_to == n.freq ? n.freq : n.freq * std::pow(glide_to / n.freq, u);
        if (n.vibrato > 0) f *= 1 + n.vibrato * std::sin(kTau * n.vibrato_hz * t);
        if (n.arch != 0) f *= 1 + n.arch * std::sin(0.5f * kTau * u);
        const float dt = std::min(f / rate, 0.5f);
        phase += dt;
        phase -= std::floor(phase);
        const float half = phase < 0.5f ? phase + 0.5f : phase - 0.5f;
        float v = 0;
        switch (n.wave) {
            case Note::Wave::Sine:
                v = std::sin(kTau * phase);
                break;
            case Note::Wave::Square:
                v = (phase < 0.5f ? 1.0f : -1.0f) + blep(phase, dt) - blep(half, dt);
                break;
            case Note::Wave::Saw:
                v = 2 * phase - 1 - blep(phase, dt);
                break;
            case Note::Wave::Triangle:
                v = 4 * std::abs(phase - 0.5f) - 1 + 4 * dt * (blamp(half, dt) - blamp(phase, dt));
                break;
            case Note::Wave::Noise:
                noise_ = noise_ * 1664525u + 1013904223u;
                v = float(noise_ >> 8) / float(1 << 23) - 1;
                break;
        }
        if (n.filter != Note::Filter::None) {
            // A state-variable filter, run twice per sample so that it stays
            // stable up to high corners; the corner may glide like the pitch.
            const float fc =
                std::min(cut_to == n.cutoff ? n.cutoff : n.cutoff * std::pow(cut_to / n.cutoff, u),
                         rate * 0.22f);
            const float k = 2 * std::sin(3.14159265f * fc / (2 * rate));
            const float q = 1 / std::max(0.5f, n.resonance);
            float high = 0;
            for (int pass = 0; pass < 2; ++pass) {
                low += k * band;
                high = v - low - q * band;
                band += k * high;
            }
            v = n.filter == Note::Filter::Low ? low : n.filter == Note::Filter::Band ? band : high;
        }
        float env = std::min(1.0f, t / std::max(n.attack, 1e-4f));
        env *= std::clamp((n.length - t) / std::max(n.release, 1e-4f), 0.0f, 1.0f);
        if (n.decay > 0) env *= std::exp(-n.decay * t);
        size_t at = first + i;
        if (at >= buf_.size()) {
            if (!loop_) break;
            at %= buf_.size();
        }
        buf_[at] += v * env * n.gain;
    }
}

std::vector<float> Synth::samples() const {
    const auto& h = lowpass();
    const size_t n = buf_.size(), mid = (kTaps - 1) / 2;
    // The buffer with what lies either side of it: silence, or for a loop
    // its own other end. The filter then runs straight through without a
    // test per tap, which the compiler turns into vector arithmetic.
    std::vector<float> padded(n + 2 * mid, 0.0f);
    std::copy(buf_.begin(), buf_.end(), padded.begin() + long(mid));
    if (loop_ && n > 0)
        for (size_t i = 0; i < mid; ++i) {
            padded[mid - 1 - i] = buf_[(n - 1 - i % n) % n];
            padded[mid + n + i] = buf_[i % n];
        }
    std::vector<float> out(n / kOver);
    for (size_t j = 0; j < out.size(); ++j) {
        // out[j] = sum over k of h[k] * buf[kOver j + mid - k]; the filter is
        // symmetric, so h[k] may run forwards over the padded window.
        // Eight running sums, so that the sum can be done eight taps at once.
        const float* x = padded.data() + kOver * j;
        float acc[8] = {};
        size_t k = 0;
        for (; k + 8 <= size_t(kTaps); k += 8)
            for (size_t l = 0; l < 8; ++l) acc[l] += h[k + l] * x[k + l];
        float sum = 0;
        for (; k < size_t(kTaps); ++k) sum += h[k] * x[k];
        for (float a : acc) sum += a;
        out[j] = sum;
    }
    return out;
}

eng::Clip Synth::clip(const std::string& name, float peak) const {
    const std::vector<float> v = samples();
    auto c = std::make_shared<eng::AudioClip>();
    c->name = name;
    c->rate = kRate;
    std::vector<float> finite = v;
    float top = 0;
    for (float& x : finite) {
        if (!std::isfinite(x)) x = 0;
        top = std::max(top, std::abs(x));
    }
    const eng::Loudness l = eng::measure_loudness(finite, 1, kRate);
    double gain = std::isfinite(l.loudest) ? std::pow(10.0, (kLoudness - l.loudest) / 20) : 0;
    if (top > 0) gain = std::min(gain, double(std::min(peak, kPeak)) / double(top));
    c->samples.reserve(v.size());
    for (float x : v) {
        const double y = std::isfinite(x) ? std::clamp(x * gain * 32767.0, -32767.0, 32767.0) : 0;
        c->samples.push_back(int16_t(std::lround(y)));
    }
    return c;
}
