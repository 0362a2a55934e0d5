#include "scenes/synth.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kTau = 6.2831853f;
}

Synth::Synth(float seconds, bool loop, int rate)
    : rate_(rate), loop_(loop), buf_(size_t(std::max(0.0f, seconds) * float(rate)), 0.0f) {}

void Synth::add(const Note& n) {
    if (buf_.empty() || n.length <= 0) return;
    const size_t first = size_t(std::max(0.0f, n.start) * float(rate_));
    const size_t count = size_t(n.length * float(rate_));
    const float glide_to = n.freq_end < 0 ? n.freq : n.freq_end;
    const float cut_to = n.cutoff_end < 0 ? n.cutoff : n.cutoff_end;
    float phase = 0, low = 0, band = 0;
    for (size_t i = 0; i < count; ++i) {
        const float t = float(i) / float(rate_);
        const float u = t / n.length;
        float f = n.freq * std::pow(glide_to / n.freq, u);  // glides evenly in pitch
        if (n.vibrato > 0) f *= 1 + n.vibrato * std::sin(kTau * n.vibrato_hz * t);
        phase += f / float(rate_);
        phase -= std::floor(phase);
        float v = 0;
        switch (n.wave) {
            case Note::Wave::Sine:
                v = std::sin(kTau * phase);
                break;
            case Note::Wave::Square:
                v = phase < 0.5f ? 1.0f : -1.0f;
                break;
            case Note::Wave::Saw:
                v = 2 * phase - 1;
                break;
            case Note::Wave::Triangle:
                v = 4 * std::abs(phase - 0.5f) - 1;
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
                std::min(n.cutoff * std::pow(cut_to / n.cutoff, u), float(rate_) * 0.22f);
            const float k = 2 * std::sin(3.14159265f * fc / float(2 * rate_));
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

eng::Clip Synth::clip(const std::string& name, float peak) const {
    auto c = std::make_shared<eng::AudioClip>();
    c->name = name;
    c->rate = rate_;
    float top = 0;
    for (float v : buf_)
        if (std::isfinite(v)) top = std::max(top, std::abs(v));
    const float scale = top > 0 ? peak * 32767.0f / top : 0.0f;
    c->samples.reserve(buf_.size());
    for (float v : buf_) {
        const float x = std::isfinite(v) ? std::clamp(v * scale, -32767.0f, 32767.0f) : 0.0f;
        c->samples.push_back(int16_t(std::lround(x)));
    }
    return c;
}
