#include "scenes/clip_library.h"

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

// A bark: a voiced sweep through a mouth-like band, with breath noise on top.
void bark(Synth& s, float at, float pitch, float len, float gain = 1) {
    s.add({.wave = W::Saw,
           .filter = F::Band,
           .start = at,
           .length = len,
           .freq = pitch * 1.6f,
           .freq_end = pitch,
           .gain = gain,
           .attack = 0.006f,
           .release = len * 0.5f,
           .decay = 6,
           .cutoff = 1400,
           .cutoff_end = 600,
           .resonance = 2});
    s.add({.wave = W::Noise,
           .filter = F::Band,
           .start = at,
           .length = len * 0.6f,
           .gain = gain * 0.35f,
           .attack = 0.002f,
           .release = len * 0.3f,
           .decay = 14,
           .cutoff = 1800,
           .resonance = 1});
}

// Something breaking: a crack of noise, then falling bits.
void shards(Synth& s, float cutoff, int bits, float len, unsigned seed) {
    s.add({.wave = W::Noise,
           .filter = F::High,
           .length = 0.12f,
           .gain = 1,
           .attack = 0.001f,
           .release = 0.1f,
           .decay = 25,
           .cutoff = cutoff});
    s.add({.wave = W::Sine,
           .length = 0.15f,
           .freq = 140,
           .freq_end = 60,
           .gain = 0.8f,
           .attack = 0.001f,
           .release = 0.1f,
           .decay = 20});
    for (int i = 0; i < bits; ++i) {
        seed = seed * 1103515245u + 12345u;
        const float r = float((seed >> 16) % 1000) / 1000.0f;
        const float at = 0.04f + r * (len - 0.15f);
        s.add({.wave = W::Noise,
               .filter = F::Band,
               .start = at,
               .length = 0.06f,
               .gain = 0.5f * (1 - at / len),
               .attack = 0.001f,
               .release = 0.05f,
               .decay = 40,
               .cutoff = cutoff * (0.6f + r),
               .resonance = 4});
        if (cutoff > 3000)
            s.add({.wave = W::Sine,
                   .start = at,
                   .length = 0.12f,
                   .freq = 2500 + r * 3000,
                   .gain = 0.25f,
                   .attack = 0.001f,
                   .release = 0.1f,
                   .decay = 30});
    }
}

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
             Synth s(0.6f);
             bark(s, 0, 200, 0.2f);
             bark(s, 0.22f, 180, 0.3f, 1.2f);
             return s.clip("bark_shoot", 0.9f);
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
             Synth s(0.7f);
             call(s, W::Saw, 0, 0.65f, 480, 380, 1500, 1, 0.01f);
             call(s, W::Saw, 0, 0.3f, 380, 720, 900, 0.7f);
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
             // "Hey!": a voiced vowel opening from e to a.
             Synth s(0.5f);
             s.add({.wave = W::Noise,
                    .filter = F::High,
                    .length = 0.07f,
                    .gain = 0.3f,
                    .release = 0.04f,
                    .cutoff = 2500});
             s.add({.wave = W::Saw,
                    .filter = F::Band,
                    .start = 0.05f,
                    .length = 0.38f,
                    .freq = 210,
                    .freq_end = 170,
                    .gain = 1,
                    .attack = 0.02f,
                    .release = 0.15f,
                    .vibrato_hz = 5,
                    .vibrato = 0.01f,
                    .cutoff = 1900,
                    .cutoff_end = 800,
                    .resonance = 2.5f});
             s.add({.wave = W::Saw,
                    .filter = F::Band,
                    .start = 0.05f,
                    .length = 0.38f,
                    .freq = 210,
                    .freq_end = 170,
                    .gain = 0.6f,
                    .attack = 0.02f,
                    .release = 0.15f,
                    .cutoff = 500,
                    .cutoff_end = 700,
                    .resonance = 2});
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
        {"break_1",
         [] {
             Synth s(0.7f);  // glass and china
             shards(s, 5000, 14, 0.7f, 11);
             return s.clip("break_1");
         }},
        {"break_2",
         [] {
             Synth s(0.5f);  // wood
             shards(s, 900, 6, 0.5f, 23);
             return s.clip("break_2");
         }},
        {"break_3",
         [] {
             Synth s(0.6f);  // a box caving in
             shards(s, 1800, 9, 0.6f, 37);
             return s.clip("break_3");
         }},
        {"coin",
         [] {
             Synth s(0.4f);
             s.add({.wave = W::Square,
                    .filter = F::Low,
                    .length = 0.08f,
                    .freq = midi(83),
                    .gain = 0.6f,
                    .release = 0.01f,
                    .cutoff = 5000});
             s.add({.wave = W::Square,
                    .filter = F::Low,
                    .start = 0.08f,
                    .length = 0.3f,
                    .freq = midi(88),
                    .gain = 0.6f,
                    .release = 0.2f,
                    .decay = 6,
                    .cutoff = 5000});
             return s.clip("coin", 0.7f);
         }},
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
