#include "scenes/clip_library.h"

#include <array>
#include <cmath>
#include <functional>
#include <map>

#include "engine/log.h"
#include "scenes/music.h"
#include "scenes/synth.h"

namespace {

using W = Note::Wave;
using F = Note::Filter;

float midi(int note) { return 440.0f * std::pow(2.0f, float(note - 69) / 12.0f); }

// A vowel of a mouth: its three formants, Hz.
struct Vowel {
    float f1, f2, f3;
};
constexpr Vowel kWoo{350, 800, 2300}, kWah{700, 1200, 2500}, kEe{400, 2000, 2800},
    kAh{750, 1300, 2600}, kOo{320, 700, 2400};

// A voice: a buzzing source (a band-limited saw, the vocal folds) gliding
// in pitch, through three formant bands that move from one vowel to the
// next, with breath noise through the first two. Every band gets the same
// source, so they sum as one voice through one throat.
struct Voice {
    float at, length, from, to;  // seconds; Hz
    Vowel open, close;
    float gain = 1, breath = 0.3f, vibrato = 0, attack = 0.008f;
};
void voice(Synth& s, const Voice& v) {
    const float f[3][2] = {
        {v.open.f1, v.close.f1}, {v.open.f2, v.close.f2}, {v.open.f3, v.close.f3}};
    const float level[3] = {1.0f, 0.6f, 0.25f};
    for (int i = 0; i < 3; ++i)
        s.add({.wave = W::Saw,
               .filter = F::Band,
               .start = v.at,
               .length = v.length,
               .freq = v.from,
               .freq_end = v.to,
               .gain = v.gain * level[i],
               .attack = v.attack,
               .release = v.length * 0.45f,
               .vibrato_hz = 6,
               .vibrato = v.vibrato,
               .cutoff = f[i][0],
               .cutoff_end = f[i][1],
               .resonance = 4});
    for (int i = 0; i < 2; ++i)
        s.add({.wave = W::Noise,
               .filter = F::Band,
               .start = v.at,
               .length = v.length * 0.8f,
               .gain = v.gain * v.breath * level[i],
               .attack = 0.003f,
               .release = v.length * 0.4f,
               .cutoff = f[i][0] * 1.2f,
               .cutoff_end = f[i][1],
               .resonance = 2});
}

// The calls that are one voice each, in the order of Voice's fields.
// clang-format off
constexpr Voice kHowl{0.28f, 0.95f, 330, 420, kOo, kAh, 0.8f, 0.15f, 0.02f,  0.12f};
constexpr Voice kMeow{0,     0.7f,  620, 420, kEe, kOo, 1,    0.1f,  0.015f, 0.05f};
constexpr Voice kHey {0.05f, 0.4f,  180, 140, kEe, kAh, 1,    0.1f,  0.01f,  0.02f};
// clang-format on

// A bark: a sharp onset, the pitch falling as the mouth opens and shuts.
void bark(Synth& s, float at, float pitch, float len, float gain = 1) {
    voice(s, {.at = at,
              .length = len,
              .from = pitch * 1.5f,
              .to = pitch * 0.8f,
              .open = kWah,
              .close = kWoo,
              .gain = gain,
              .breath = 0.45f,
              .attack = 0.004f});
}

// Something breaking, by what it is made of: a first crack (noise through
// a band), a thud of the body, and pieces that ring at their own partials
// as they fall. Twins in all but the numbers in the table below.
struct Material {
    float crack_band, crack_q, thud_hz, ring_hz;
    std::array<float, 3> partials;  // ratios to ring_hz, inharmonic for hard things
    float ring_decay, ring_gain, bits_band;
    int bits;
    float length;
    unsigned seed;
};
void breaking(Synth& s, const Material& m) {
    s.add({.wave = W::Noise,
           .filter = F::Band,
           .length = 0.15f,
           .attack = 0.001f,
           .release = 0.12f,
           .decay = 22,
           .cutoff = m.crack_band,
           .resonance = m.crack_q});
    s.add({.wave = W::Sine,
           .length = 0.18f,
           .freq = m.thud_hz,
           .freq_end = m.thud_hz * 0.5f,
           .gain = 0.8f,
           .attack = 0.001f,
           .release = 0.12f,
           .decay = 18});
    unsigned seed = m.seed;
    for (int i = 0; i < m.bits; ++i) {
        seed = seed * 1103515245u + 12345u;
        const float r = float((seed >> 16) % 1000) / 1000.0f;
        const float at = 0.03f + r * (m.length - 0.2f) * (float(i) + 1) / float(m.bits);
        const float fade = 1 - at / m.length;
        s.add({.wave = W::Noise,
               .filter = F::Band,
               .start = at,
               .length = 0.05f,
               .gain = 0.5f * fade,
               .attack = 0.001f,
               .release = 0.04f,
               .decay = 50,
               .cutoff = m.bits_band * (0.7f + 0.6f * r),
               .resonance = 3});
        for (float ratio : m.partials)
            s.add({.wave = W::Sine,
                   .start = at,
                   .length = 4 / m.ring_decay,
                   .freq = m.ring_hz * ratio * (0.85f + 0.3f * r),
                   .gain = m.ring_gain * fade / ratio,
                   .attack = 0.001f,
                   .release = 0.05f,
                   .decay = m.ring_decay});
    }
}

// clang-format off
constexpr Material kGlass    {5000, 1.5f, 160, 3100, {1, 2.32f, 4.25f}, 9,  0.5f,  6000, 12, 0.75f, 11};
constexpr Material kWood     {900,  1.2f, 110, 420,  {1, 2.9f, 5.1f},  40, 0.35f, 1100, 6,  0.5f,  23};
constexpr Material kCeramic  {2600, 2.0f, 140, 1900, {1, 2.61f, 4.9f}, 16, 0.45f, 3200, 9,  0.65f, 37};
constexpr Material kPlastic  {1500, 3.0f, 180, 900,  {1, 1.5f, 2.2f},  45, 0.3f,  1800, 5,  0.45f, 41};
constexpr Material kFruit    {500,  0.8f, 90,  180,  {1, 1.4f, 1.9f},  30, 0.15f, 700,  7,  0.5f,  53};
// clang-format on

// An animal's call: a voiced tone whose pitch rises and falls through a band.
void call(Synth& s, W wave, float at, float len, float from, float to, float band, float gain = 1,
          float vibrato = 0) {
    s.add({.wave = wave,
           .filter = F::Band,
           .start = at,
           .length = len,
           .freq = from,
           .freq_end = to,
           .gain = gain,
           .attack = 0.02f,
           .release = len * 0.4f,
           .vibrato_hz = 7,
           .vibrato = vibrato,
           .cutoff = band,
           .resonance = 1.5f});
}

// Rising notes and a held chord: the level is done.
eng::Clip complete() {
    Synth s(1.6f);
    const int run[5] = {72, 76, 79, 84, 88};
    for (int i = 0; i < 5; ++i)
        s.add({.wave = W::Square,
               .filter = F::Low,
               .start = float(i) * 0.09f,
               .length = 0.16f,
               .freq = midi(run[i]),
               .gain = 0.5f,
               .release = 0.06f,
               .cutoff = 3000});
    for (int n : {72, 76, 79, 84})
        s.add({.wave = W::Triangle,
               .start = 0.48f,
               .length = 1.1f,
               .freq = midi(n),
               .gain = 0.45f,
               .attack = 0.01f,
               .release = 0.5f,
               .decay = 1.5f,
               .vibrato_hz = 6,
               .vibrato = 0.003f});
    return s.clip("complete");
}

eng::Clip material_clip(const std::string& name, const Material& m) {
    Synth s(m.length);
    breaking(s, m);
    return s.clip(name);
}

// A coin: a small struck disc, two quick strikes that ring on at the
// disc's inharmonic partials.
eng::Clip coin() {
    Synth s(0.7f);
    const float strikes[2][2] = {{0, midi(83)}, {0.07f, midi(88)}};
    const float partials[3][2] = {{1, 1}, {2.76f, 0.35f}, {5.4f, 0.12f}};
    for (const auto& [at, f] : strikes)
        for (const auto& [ratio, level] : partials)
            s.add({.start = at,
                   .length = 0.6f - at,
                   .freq = f * ratio,
                   .gain = level * (at > 0 ? 1.0f : 0.7f),
                   .attack = 0.001f,
                   .release = 0.1f,
                   .decay = 5 + 3 * ratio});
    return s.clip("coin");
}

const std::map<std::string, std::function<eng::Clip()>>& recipes() {
    static const std::map<std::string, std::function<eng::Clip()>> r = {
        {"bark",
         [] {
             Synth s(0.35f);
             bark(s, 0, 260, 0.22f);
             return s.clip("bark");
         }},
        {"bark_shoot",
         [] {
             // A bark, then a short howl: the pitch rises and sinks with
             // a wavering "ooo" that opens to "ah".
             Synth s(1.3f);
             bark(s, 0, 220, 0.2f);
             voice(s, kHowl);
             return s.clip("bark_shoot");
         }},
        {"dog",
         [] {
             Synth s(0.5f);
             bark(s, 0, 420, 0.12f);
             bark(s, 0.17f, 460, 0.14f);
             return s.clip("dog");
         }},
        {"cat",
         [] {
             // "Mee-ow": a high thin vowel opening wide as the pitch sinks.
             Synth s(0.75f);
             voice(s, kMeow);
             return s.clip("cat");
         }},
        {"hen",
         [] {
             Synth s(0.7f);
             for (int i = 0; i < 3; ++i)
                 call(s, W::Square, float(i) * 0.11f, 0.07f, 700, 560, 1300, 0.7f);
             call(s, W::Square, 0.36f, 0.28f, 620, 900, 1400, 1);
             return s.clip("hen");
         }},
        {"swan",
         [] {
             Synth s(0.8f);
             call(s, W::Square, 0, 0.35f, 330, 300, 700, 1, 0.02f);
             call(s, W::Square, 0.42f, 0.3f, 350, 310, 750, 0.8f, 0.02f);
             return s.clip("swan");
         }},
        {"rat",
         [] {
             Synth s(0.45f);
             for (int i = 0; i < 3; ++i)
                 s.add({.wave = W::Sine,
                        .start = float(i) * 0.13f,
                        .length = 0.08f,
                        .freq = 2600,
                        .freq_end = 3400,
                        .gain = 0.8f,
                        .attack = 0.005f,
                        .release = 0.03f});
             return s.clip("rat", 0.6f);
         }},
        {"people",
         [] {
             // "Hey!": a man's voice, an h of breath, then e opening to a.
             Synth s(0.5f);
             s.add({.wave = W::Noise,
                    .filter = F::High,
                    .length = 0.07f,
                    .gain = 0.3f,
                    .release = 0.04f,
                    .cutoff = 2500});
             voice(s, kHey);
             return s.clip("people");
         }},
        {"hit",
         [] {
             Synth s(0.3f);
             s.add({.wave = W::Sine,
                    .length = 0.25f,
                    .freq = 130,
                    .freq_end = 45,
                    .gain = 1,
                    .attack = 0.001f,
                    .release = 0.1f,
                    .decay = 10});
             s.add({.wave = W::Noise,
                    .filter = F::Low,
                    .length = 0.12f,
                    .gain = 0.6f,
                    .attack = 0.001f,
                    .release = 0.08f,
                    .decay = 25,
                    .cutoff = 900});
             return s.clip("hit", 0.9f);
         }},
        {"break_1", [] { return material_clip("break_1", kGlass); }},
        {"break_2", [] { return material_clip("break_2", kWood); }},
        {"break_3", [] { return material_clip("break_3", kCeramic); }},
        {"break_4", [] { return material_clip("break_4", kPlastic); }},
        {"break_5", [] { return material_clip("break_5", kFruit); }},
        {"coin", coin},
        {"bone",
         [] {
             Synth s(0.5f);  // a crunch, then a bright rise
             s.add({.wave = W::Noise,
                    .filter = F::Band,
                    .length = 0.1f,
                    .gain = 0.7f,
                    .release = 0.05f,
                    .decay = 20,
                    .cutoff = 1500,
                    .resonance = 2});
             const int up[4] = {72, 76, 79, 84};
             for (int i = 0; i < 4; ++i)
                 s.add({.wave = W::Triangle,
                        .start = 0.08f + float(i) * 0.07f,
                        .length = 0.12f,
                        .freq = midi(up[i]),
                        .gain = 0.7f,
                        .release = 0.05f});
             return s.clip("bone", 0.7f);
         }},
        {"click",
         [] {
             Synth s(0.06f);
             s.add({.wave = W::Sine,
                    .length = 0.05f,
                    .freq = 1600,
                    .freq_end = 1100,
                    .gain = 1,
                    .attack = 0.001f,
                    .release = 0.03f,
                    .decay = 40});
             return s.clip("click", 0.5f);
         }},
        {"complete", complete},
    };
    return r;
}

}  // namespace

eng::Clip game_clip(const std::string& name) {
    static std::map<std::string, eng::Clip> clips;
    auto it = clips.find(name);
    if (it != clips.end()) return it->second;
    for (const std::string& tune : music_names())
        if (name == "music-" + tune) return clips[name] = music_clip(tune);
    auto recipe = recipes().find(name);
    if (recipe == recipes().end()) {
        eng::log("no sound is made for \"" + name + "\"; it stays silent");
        return clips[name] = eng::silent_clip(name, 0.2f);
    }
    return clips[name] = recipe->second();
}

std::vector<std::string> game_clip_names() {
    std::vector<std::string> out;
    for (auto& [name, recipe] : recipes()) out.push_back(name);
    for (const std::string& tune : music_names()) out.push_back("music-" + tune);
    return out;
}
