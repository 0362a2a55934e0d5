#include "scenes/clip_library.h"

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "engine/log.h"
#include "scenes/assets.h"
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
constexpr Vowel kWah{700, 1200, 2500}, kEe{400, 2000, 2800}, kAh{750, 1300, 2600},
    kOo{320, 700, 2400};

// A voice: a buzzing source (a band-limited saw, the vocal folds) gliding
// in pitch, through three formant bands that move from one vowel to the
// next, with breath noise through the first two. Every band gets the same
// source, so they sum as one voice through one throat.
struct Voice {
    float at, length, from, to;  // seconds; Hz
    Vowel open, close;
    float gain = 1, breath = 0.3f, vibrato = 0, attack = 0.008f;
    float arch = 0;  // the pitch rises by this fraction to the middle and falls back
    // The same call, made at another time.
    constexpr Voice at_time(float t) const {
        Voice v = *this;
        v.at = t;
        return v;
    }
    // The same call from a slightly other throat: pitch and length scaled.
    constexpr Voice take(float pitch, float stretch) const {
        Voice v = *this;
        v.from *= pitch;
        v.to *= pitch;
        v.length *= stretch;
        return v;
    }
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
               .arch = v.arch,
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

// A bark's mouth: wide open and high ("ruff"), then closing.
constexpr Vowel kRuff{1500, 2400, 3400}, kShut{1200, 2000, 3100};

// The calls that are one voice each, in the order of Voice's fields.
// clang-format off
//                  at     length from to   open  close gain  breath vibrato attack  arch
constexpr Voice kHowl{0.2f, 2.2f,  340, 230, kOo, kAh,  0.8f, 0.12f, 0.025f, 0.15f, 0.55f};
constexpr Voice kMeow{0,    0.75f, 440, 340, kEe, kOo,  1,    0.1f,  0.015f, 0.04f, 0.65f};
constexpr Voice kHey {0.05f, 0.4f,  180, 140, kEe, kAh, 1,    0.1f,  0.01f,  0.02f};
constexpr Voice kCluck {0,     0.07f, 520, 380, kAh, kOo, 0.8f, 0.3f,  0,      0.003f};
constexpr Voice kBagawk{0.4f,  0.35f, 480, 760, kOo, kEe, 1,    0.2f,  0.01f,  0.01f};
constexpr Voice kHonk  {0,     0.3f,  300, 270, kWah, kOo, 1,   0.15f, 0.015f, 0.02f};
constexpr Voice kYelp  {0.03f, 0.2f,  900, 600, kEe, kWah, 0.7f, 0.3f, 0,      0.004f};
// clang-format on

// A bark: struck hard, a burst of breath at 1 to 4 kHz on its onset, the
// voice high in an open mouth, the pitch falling as it shuts.
void bark(Synth& s, float at, float pitch, float len, float gain = 1) {
    s.add({.wave = W::Noise,
           .filter = F::Band,
           .start = at,
           .length = 0.05f,
           .gain = 0.9f * gain,
           .attack = 0.001f,
           .release = 0.035f,
           .decay = 30,
           .cutoff = 2200,
           .resonance = 0.9f});
    voice(s, {.at = at,
              .length = len,
              .from = pitch * 1.3f,
              .to = pitch * 0.75f,
              .open = kRuff,
              .close = kShut,
              .gain = gain,
              .breath = 0.5f,
              .attack = 0.002f});
}

// A call made as a few takes, each a little higher or lower, quicker or
// slower: the clip is the first take and plays as any of them (audio.h).
constexpr float kTakePitch[] = {1.0f, 1.09f, 0.92f}, kTakeStretch[] = {1.0f, 0.9f, 1.12f};
eng::Clip takes(const std::string& name, int count, float seconds,
                const std::function<void(Synth&, float pitch, float stretch)>& make) {
    std::vector<eng::Clip> all;
    for (int i = 0; i < count; ++i) {
        Synth s(seconds * kTakeStretch[i]);
        make(s, kTakePitch[i], kTakeStretch[i]);
        all.push_back(s.clip(name));
    }
    auto first = std::make_shared<eng::AudioClip>(*all.front());
    first->variants = all;
    return first;
}

// Something smashing: one core that any object of a chapter could make (a
// crack of noise, a thump of its body, and a rattle of pieces that thins out
// and dies away), with an accent by what it is made of: many short pings of
// the pieces, each ringing briefly at a pitch of its own. Every piece comes
// later and softer than the one before on the whole, so the tail fades out.
struct Material {
    float crack_band, thud_hz;  // Hz
    float bits_band;            // the rattle's noise band, Hz
    int bits;                   // pieces in the rattle
    float ping_low, ping_high;  // the accent's pitches, Hz
    int pings;
    float ping_decay;  // per second: short for glass, shorter for wood
    float length;
    unsigned seed;
};
void breaking(Synth& s, const Material& m) {
    unsigned seed = m.seed;
    auto random = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return float((seed >> 8) & 0xffff) / 65536.0f;
    };
    s.add({.wave = W::Noise,
           .filter = F::Band,
           .length = 0.12f,
           .gain = 0.6f,
           .attack = 0.0005f,
           .release = 0.1f,
           .decay = 25,
           .cutoff = m.crack_band,
           .resonance = 1.2f});
    s.add({.wave = W::Sine,
           .length = 0.2f,
           .freq = m.thud_hz,
           .freq_end = m.thud_hz * 0.5f,
           .gain = 0.4f,
           .attack = 0.001f,
           .release = 0.12f,
           .decay = 16});
    // Pieces land thickly at first, then ever more sparsely: the time to the
    // next grows as the shower goes on.
    const float span = m.length - 0.1f;
    auto when = [&](int i, int n) {
        const float u = (float(i) + random()) / float(n);
        return 0.01f + span * u * u;
    };
    for (int i = 0; i < m.bits; ++i) {
        const float at = when(i, m.bits), fade = 1 - at / m.length;
        s.add({.wave = W::Noise,
               .filter = F::Band,
               .start = at,
               .length = 0.02f + 0.03f * random(),
               .gain = 0.6f * fade,
               .attack = 0.0005f,
               .release = 0.015f,
               .decay = 60,
               .cutoff = m.bits_band * (0.6f + 0.8f * random()),
               .resonance = 2.5f});
    }
    for (int i = 0; i < m.pings; ++i) {
        const float at = when(i, m.pings), fade = 1 - at / m.length;
        const float f = m.ping_low * std::pow(m.ping_high / m.ping_low, random());
        const float len = std::min(5 / m.ping_decay, m.length - at);
        s.add({.wave = W::Sine,
               .start = at,
               .length = len,
               .freq = f,
               .gain = 0.4f * fade * fade,
               .attack = 0.0005f,
               .release = len * 0.5f,
               .decay = m.ping_decay});
    }
}

// clang-format off
//                         crack  thud  bits  n   ping range     n   decay len    seed
constexpr Material kGlass  {5000, 150,  6000, 20, 2000, 10000, 60, 90, 0.9f,  11};
constexpr Material kWood   {1200, 110,  1400, 70, 250,  700,   14, 60, 0.6f,  23};
constexpr Material kCeramic{2600, 140,  3200, 22, 1400, 5000,  40, 35, 0.75f, 37};
constexpr Material kPlastic{1800, 170,  2200, 60, 700,  2200,  16, 70, 0.55f, 41};
constexpr Material kRubble {900,  80,   1800, 90, 300,  1200,  10, 60, 0.7f,  53};
// clang-format on

// A fanfare: brassy notes (saws through a filter that opens as each is
// blown) climbing to a held chord over its root, in the key of `tune` (the
// nearest way up or down from C) so that it agrees with the music it ducks.
eng::Clip complete(const std::string& name, const std::string& tune) {
    int key = 0;
    try {
        key = read_tune_key("music/" + tune + ".json");
    } catch (const DataError& e) {
        eng::log(std::string("music: ") + e.what() + "; \"" + name + "\" is played in C");
    }
    const int shift = (key + 6) % 12 - 6;
    Synth s(1.7f);
    const float run[4][2] = {{0, 67}, {0.12f, 72}, {0.24f, 76}, {0.36f, 79}};
    auto horn = [&](float at, float len, int note, float gain) {
        s.add({.wave = W::Saw,
               .filter = F::Low,
               .start = at,
               .length = len,
               .freq = midi(note + shift),
               .gain = gain,
               .attack = 0.02f,
               .release = len * 0.4f,
               .vibrato_hz = 5,
               .vibrato = 0.004f,
               .cutoff = 700,
               .cutoff_end = 2600,
               .resonance = 0.9f});
    };
    for (const auto& [at, n] : run) horn(at, 0.14f, int(n), 0.45f);
    for (int n : {60, 72, 76, 79, 84}) horn(0.5f, 1.15f, n, n == 60 ? 0.4f : 0.3f);
    // Its peaks held to -4.4 dBFS: it sounds over whatever else ends the level.
    auto c = std::make_shared<eng::AudioClip>(*s.clip(name, 0.6f));
    c->duck_db = kJingleDuckDb;
    return c;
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

// A star filling on the complete panel: a struck bell, each star a step up
// the chord (`step` 0 to 2), with a high glint over it.
eng::Clip star(int step) {
    const std::string name = "star_" + std::to_string(step + 1);
    Synth s(0.9f);
    const float f = midi(84 + (step == 0 ? 0 : step == 1 ? 4 : 7));
    const float partials[4][2] = {{1, 1}, {2, 0.4f}, {3.01f, 0.2f}, {4.2f, 0.1f}};
    for (const auto& [ratio, level] : partials)
        s.add({.length = 0.85f,
               .freq = f * ratio,
               .gain = level,
               .attack = 0.002f,
               .release = 0.15f,
               .decay = 4 + 2 * ratio});
    s.add({.start = 0.03f,
           .length = 0.3f,
           .freq = f * 4,
           .gain = 0.15f,
           .attack = 0.002f,
           .release = 0.1f,
           .decay = 12});
    return s.clip(name, 0.6f);
}

const std::map<std::string, std::function<eng::Clip()>>& recipes() {
    static const std::map<std::string, std::function<eng::Clip()>> r = {
        {"bark",
         [] {
             return takes("bark", 3, 0.3f, [](Synth& s, float pitch, float stretch) {
                 bark(s, 0, 420 * pitch, 0.18f * stretch);
             });
         }},
        {"bark_shoot",
         [] {
             // A bark, then a howl: a wavering "ooo" that opens to "ah", the
             // pitch rising to its middle and sinking again.
             return takes("bark_shoot", 2, 2.5f, [](Synth& s, float pitch, float stretch) {
                 bark(s, 0, 380 * pitch, 0.16f);
                 voice(s, kHowl.take(pitch, stretch));
             });
         }},
        {"dog",
         [] {
             // Another dog, smaller: two quick yaps.
             return takes("dog", 2, 0.5f, [](Synth& s, float pitch, float stretch) {
                 bark(s, 0, 560 * pitch, 0.12f * stretch);
                 bark(s, 0.17f * stretch, 600 * pitch, 0.14f * stretch);
             });
         }},
        {"cat",
         [] {
             // "Mee-ow": a high thin vowel whose pitch climbs, then opens wide
             // as it sinks.
             return takes("cat", 3, 0.8f, [](Synth& s, float pitch, float stretch) {
                 voice(s, kMeow.take(pitch, stretch));
             });
         }},
        {"hen",
         [] {
             // "Buk-buk-buk-bagAWK": clucks that snap shut, then a call
             // that opens and rises.
             return takes("hen", 2, 0.9f, [](Synth& s, float pitch, float stretch) {
                 for (int i = 0; i < 3; ++i)
                     voice(s, kCluck.take(pitch, 1).at_time(float(i) * 0.12f * stretch));
                 voice(s, kBagawk.take(pitch, 1).at_time(0.4f * stretch));
             });
         }},
        {"swan",
         [] {
             // A hiss of warning, then two nasal honks through a long neck.
             return takes("swan", 2, 1.1f, [](Synth& s, float pitch, float stretch) {
                 s.add({.wave = W::Noise,
                        .filter = F::High,
                        .length = 0.35f * stretch,
                        .gain = 0.35f,
                        .attack = 0.05f,
                        .release = 0.15f,
                        .cutoff = 3500});
                 voice(s, kHonk.take(pitch, 1).at_time(0.35f * stretch));
                 voice(s, kHonk.take(pitch, 1).at_time(0.72f * stretch));
             });
         }},
        {"rat",
         [] {
             // Squeaks: thin whistles that flick up and back, with a
             // scratch of claws under them.
             return takes("rat", 2, 0.55f, [](Synth& s, float pitch, float stretch) {
                 const float squeaks[3][2] = {{0, 3200}, {0.14f, 3800}, {0.24f, 3500}};
                 for (const auto& [at, f] : squeaks)
                     s.add({.wave = W::Triangle,
                            .start = at * stretch,
                            .length = 0.07f,
                            .freq = f * pitch,
                            .freq_end = f * pitch * 1.3f,
                            .gain = 0.7f,
                            .attack = 0.004f,
                            .release = 0.03f,
                            .vibrato_hz = 40,
                            .vibrato = 0.03f});
                 for (int i = 0; i < 5; ++i)
                     s.add({.wave = W::Noise,
                            .filter = F::Band,
                            .start = (0.02f + float(i) * 0.09f) * stretch,
                            .length = 0.025f,
                            .gain = 0.25f,
                            .attack = 0.001f,
                            .release = 0.015f,
                            .cutoff = 6000,
                            .resonance = 2});
             });
         }},
        {"people",
         [] {
             // "Hey!": a man's voice, an h of breath, then e opening to a.
             return takes("people", 2, 0.5f, [](Synth& s, float pitch, float stretch) {
                 s.add({.wave = W::Noise,
                        .filter = F::High,
                        .length = 0.07f,
                        .gain = 0.3f,
                        .release = 0.04f,
                        .cutoff = 2500});
                 voice(s, kHey.take(pitch, stretch));
             });
         }},
        {"hit",
         [] {
             // A body thumps into something and the dog yelps.
             Synth s(0.5f);
             s.add({.wave = W::Sine,
                    .length = 0.22f,
                    .freq = 110,
                    .freq_end = 40,
                    .gain = 1,
                    .attack = 0.001f,
                    .release = 0.1f,
                    .decay = 12});
             s.add({.wave = W::Noise,
                    .filter = F::Low,
                    .length = 0.08f,
                    .gain = 0.7f,
                    .attack = 0.001f,
                    .release = 0.05f,
                    .decay = 30,
                    .cutoff = 600});
             voice(s, kYelp);
             return s.clip("hit");
         }},
        {"break_1", [] { return material_clip("break_1", kGlass); }},
        {"break_2", [] { return material_clip("break_2", kWood); }},
        {"break_3", [] { return material_clip("break_3", kCeramic); }},
        {"break_4", [] { return material_clip("break_4", kPlastic); }},
        {"break_5", [] { return material_clip("break_5", kRubble); }},
        {"coin", coin},
        {"bone",
         [] {
             // Three crunches of teeth on bone, then a glad little chime.
             Synth s(0.7f);
             for (int i = 0; i < 3; ++i)
                 s.add({.wave = W::Noise,
                        .filter = F::Band,
                        .start = float(i) * 0.11f,
                        .length = 0.07f,
                        .gain = 0.8f,
                        .attack = 0.002f,
                        .release = 0.04f,
                        .decay = 25,
                        .cutoff = 1800.0f + 500.0f * float(i),
                        .resonance = 1.5f});
             for (int n : {79, 84})
                 s.add({.start = 0.36f,
                        .length = 0.3f,
                        .freq = midi(n),
                        .gain = 0.5f,
                        .attack = 0.002f,
                        .release = 0.15f,
                        .decay = 8});
             return s.clip("bone");
         }},
        {"click",
         [] {
             // A soft tick: a snap of noise on a short, damped knock.
             Synth s(0.05f);
             s.add({.wave = W::Noise,
                    .filter = F::Band,
                    .length = 0.012f,
                    .gain = 0.6f,
                    .attack = 0.0005f,
                    .release = 0.008f,
                    .cutoff = 4500,
                    .resonance = 1.5f});
             s.add({.wave = W::Sine,
                    .length = 0.035f,
                    .freq = 900,
                    .freq_end = 700,
                    .gain = 1,
                    .attack = 0.0005f,
                    .release = 0.02f,
                    .decay = 80});
             return s.clip("click", 0.5f);
         }},
        {"complete_house", [] { return complete("complete_house", "house"); }},
        {"complete_joyland", [] { return complete("complete_joyland", "joyland"); }},
        {"star_1", [] { return star(0); }},
        {"star_2", [] { return star(1); }},
        {"star_3", [] { return star(2); }},
    };
    return r;
}

}  // namespace

eng::Clip game_clip(const std::string& name) {
    // Scenes are built on a loading thread while the one before plays.
    static std::mutex mutex;
    static std::map<std::string, eng::Clip> clips;
    // A tune's samples are the most the game holds (a minute and more of
    // them): it is kept only while some scene or voice has it, so that the
    // menu's does not stay on through a level. Asked for again, it is made
    // again, the same.
    static std::map<std::string, std::weak_ptr<const eng::AudioClip>> tunes;
    std::lock_guard lock(mutex);
    auto it = clips.find(name);
    if (it != clips.end()) return it->second;
    for (const std::string& tune : music_names())
        if (name == "music-" + tune) {
            std::weak_ptr<const eng::AudioClip>& slot = tunes[name];
            if (eng::Clip c = slot.lock()) return c;
            eng::Clip c = music_clip(tune);
            slot = c;
            return c;
        }
    auto recipe = recipes().find(name);
    if (recipe == recipes().end()) {
        eng::log("no sound is made for \"" + name + "\"; it stays silent");
        return clips[name] = eng::silent_clip(name, 0.2f);
    }
    return clips[name] = recipe->second();
}

std::vector<std::string> effect_clip_names() {
    std::vector<std::string> out;
    for (auto& [name, recipe] : recipes())
        if (name != "click" && name.rfind("complete", 0) != 0) out.push_back(name);
    return out;
}

std::vector<std::string> game_clip_names() {
    std::vector<std::string> out;
    for (auto& [name, recipe] : recipes()) out.push_back(name);
    for (const std::string& tune : music_names()) out.push_back("music-" + tune);
    return out;
}
