#include "scenes/music.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "engine/audio/clip_stream.h"
#include "engine/log.h"
#include "scenes/assets.h"

namespace {

constexpr int kRate = 44100;
// How much of the loop's end is played again before its start.
constexpr double kPreroll = 10;
// FluidSynth's output gain; the tunes' loudest chords reach about -5 dBFS.
constexpr float kSynthGain = 0.8f;
// Above the knee, peaks are bent smoothly towards the ceiling (-1 dBFS),
// never past it.
constexpr float kKnee = 0.6f, kCeiling = 0.89f;

// The curve leaves the knee with slope 1, so there is no kink in the sound. With room 0.29, an
// input of 1.0 gives 0.6 + 0.29 * tanh(1.38), about 0.86; the sign is put back at the end.
float limit(float x) {
    const float a = std::abs(x);
    if (a <= kKnee) return x;
    const float room = kCeiling - kKnee;
    return std::copysign(kKnee + room * std::tanh((a - kKnee) / room), x);
}

// "C4" is middle C (60); "F#3", "Bb5"; a plain number is a key as it is
// (drums).
int key_of(const std::string& t, const DataReader& data, const std::string& where) {
    if (!t.empty() && std::isdigit(static_cast<unsigned char>(t[0]))) {
        const int k = std::atoi(t.c_str());
        if (k < 0 || k > 127) data.fail(where, "\"" + t + "\" is no key");
        return k;
    }
    // Semitones above C within one octave.
    static const std::map<char, int> steps = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                              {'G', 7}, {'A', 9}, {'B', 11}};
    auto step = t.empty() ? steps.end() : steps.find(t[0]);
    if (step == steps.end()) data.fail(where, "\"" + t + "\" is no note");
    size_t at = 1;
    int k = step->second;
    if (at < t.size() && t[at] == '#') k += 1, ++at;
    if (at < t.size() && t[at] == 'b') k -= 1, ++at;
    // A minus sign is no digit, so negative octaves are refused here and C0 (12) is the lowest C.
    if (at >= t.size() || !std::isdigit(static_cast<unsigned char>(t[at])))
        data.fail(where, "\"" + t + "\" has no octave");
    // Octave 4 has to put C on 60, hence the + 1: "F#3" is 5 + 1 + 12 * 4 = 54.
    k += 12 * (std::atoi(t.c_str() + at) + 1);
    if (k < 0 || k > 127) data.fail(where, "\"" + t + "\" is out of range");
    return k;
}

struct Played {
    double start, length;
    int key;
    int accent = 0;  // added to the part's velocity
};

// A note's accent: "C4>" is played harder, "C4~" softer.
constexpr int kAccent = 20, kSoft = -25;

// A part's line: notes "C4", chords "C4+E4+G4" and rests "r", each with an
// optional length in beats after a slash ("E4/0.5"; a note without one is
// as long as the one before). "|" ends a bar; a bar of "%" repeats the bar
// before.
std::vector<Played> read_line(const std::string& line, double beats_in_section,
                              const DataReader& data, const std::string& where) {
    std::vector<std::vector<std::string>> bars(1);
    std::istringstream in(line);
    for (std::string tok; in >> tok;) {
        if (tok == "|") {
            bars.emplace_back();
        } else if (tok == "%") {
            if (bars.size() < 2) data.fail(where, "\"%\" with no bar before it");
            bars.back() = bars[bars.size() - 2];
        } else {
            bars.back().push_back(tok);
        }
    }
    std::vector<Played> out;
    double at = 0, len = 1;
    for (const auto& bar : bars)
        for (const std::string& tok : bar) {
            const size_t slash = tok.find('/');
            if (slash != std::string::npos) {
                len = std::atof(tok.c_str() + slash + 1);
                if (!(len > 0)) data.fail(where, "\"" + tok + "\" has no length");
            }
            std::string notes = tok.substr(0, slash);
            int accent = 0;
            if (!notes.empty() && (notes.back() == '>' || notes.back() == '~')) {
                accent = notes.back() == '>' ? kAccent : kSoft;
                notes.pop_back();
            }
            if (notes != "r") {
                std::istringstream chord(notes);
                for (std::string n; std::getline(chord, n, '+');)
                    out.push_back({at, len, key_of(n, data, where), accent});
            }
            at += len;
        }
    if (std::abs(at - beats_in_section) > 1e-6)
        data.fail(where,
                  "runs " + std::to_string(at) + " beats, not " + std::to_string(beats_in_section));
    return out;
}

// A section's own fields, beside its parts' lines.
const std::set<std::string> kSectionFields = {"bars", "like", "transpose", "dynamics", "programs"};
constexpr int kDrums = 9;  // General MIDI's drum channel, never transposed
// A choked part's notes fade within some 20 ms of their note-off: before the
// end of a drum sample, where the small soundfont's snares tick.
constexpr int kChokeRelease = -6000;  // timecents

// A section as written, or for one "like" another, that one with its own
// fields put over it: a varied return of the other.
nlohmann::json resolve_section(const nlohmann::json& sections, const std::string& name,
                               const DataReader& data, int depth = 0) {
    const nlohmann::json& s = sections[name];
    if (!s.is_object()) data.fail("sections." + name, "is no section");
    if (!s.contains("like")) return s;
    const nlohmann::json& like = s["like"];
    if (!like.is_string() || !sections.contains(like.get<std::string>()) || depth > 4)
        data.fail("sections." + name + ".like", "names no section to vary");
    nlohmann::json out = resolve_section(sections, like.get<std::string>(), data, depth + 1);
    out.erase("like");
    for (auto& [k, v] : s.items())
        if (k != "like") out[k] = v;
    return out;
}

}  // namespace

std::vector<std::string> music_names() { return {"menu", "house", "joyland"}; }

std::string first_soundfont(const std::vector<std::string>& candidates) {
    for (const std::string& c : candidates) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(c, ec)) return c;
    }
    return candidates.empty() ? "" : candidates.front();
}

std::string soundfont_path() {
    if (const char* p = std::getenv("PAWMONT_SOUNDFONT"); p && *p) return p;
    return first_soundfont(kSoundfonts);
}

Tune read_tune(const std::string& relative) { return parse_tune(load_json(relative), relative); }

static int tune_key(const nlohmann::json& j, const DataReader& data) {
    return key_of(data.get_text(j, "key", "C") + "4", data, "key") % 12;
}

int read_tune_key(const std::string& relative) {
    return tune_key(load_json(relative), DataReader{relative});
}

Tune parse_tune(const nlohmann::json& j, const std::string& file) {
    const DataReader data{file};
    const float tempo = data.get_float(j, "tempo", 120);
    if (!(tempo >= 20 && tempo <= 400)) data.fail("tempo", "must be 20 to 400 beats a minute");
    const double beat = 60.0 / tempo;
    const int per_bar = data.get_int(j, "beats_per_bar", 4);
    if (per_bar < 1 || per_bar > 16) data.fail("beats_per_bar", "must be 1 to 16");
    if (!j.contains("parts") || !j["parts"].is_object()) data.fail("parts", "missing");
    if (!j.contains("sections") || !j["sections"].is_object()) data.fail("sections", "missing");
    if (!j.contains("form") || !j["form"].is_array() || j["form"].empty())
        data.fail("form", "missing");

    Tune tune;
    tune.key = tune_key(j, data);
    std::map<std::string, int> channel_of;
    std::set<std::string> kit;               // parts that play the drum kit
    std::map<std::string, double> choke_of;  // parts whose notes are cut short
    for (auto& [name, p] : j["parts"].items()) {
        const int ch = data.get_int(p, "channel", 0);
        if (ch < 0 || ch > 15) data.fail("parts." + name, "channel out of range");
        channel_of[name] = ch;
        using K = eng::MidiEvent::Kind;
        const double before = -kPreroll - 1;
        if (data.get_bool(p, "kit", false) || ch == kDrums) {
            kit.insert(name);
            tune.events.push_back({before, K::Drums, ch, 0, 0});
        }
        const float choke = data.get_float(p, "choke", 0);
        if (!(choke >= 0 && choke <= 10))
            data.fail("parts." + name + ".choke", "must be 0 to 10 s");
        if (choke > 0) {
            choke_of[name] = choke;
            tune.events.push_back({before, K::Release, ch, 0, kChokeRelease});
        }
        tune.events.push_back({before, K::Program, ch, data.get_int(p, "program", 0), 0});
        tune.events.push_back({before, K::Control, ch, 7, data.get_int(p, "volume", 100)});
        tune.events.push_back({before, K::Control, ch, 10, data.get_int(p, "pan", 64)});
        tune.events.push_back({before, K::Control, ch, 91, data.get_int(p, "reverb", 40)});
    }
    std::vector<std::pair<double, eng::MidiEvent>> notes;  // (end, note on)
    std::vector<eng::MidiEvent> programs;                  // each section's instruments
    double at = 0;
    for (const auto& section : j["form"]) {
        const std::string name = section.is_string() ? section.get<std::string>() : "";
        if (!j["sections"].contains(name)) data.fail("form", "no section \"" + name + "\"");
        const nlohmann::json s = resolve_section(j["sections"], name, data);
        const std::string where = "sections." + name;
        const double beats = double(data.get_int(s, "bars", 8) * per_bar);
        const int transpose = data.get_int(s, "transpose", 0);
        double soft = 1, loud = 1;  // the dynamics at its start and end
        if (s.contains("dynamics")) {
            const auto& d = s["dynamics"];
            if (!d.is_array() || d.size() != 2 || !d[0].is_number() || !d[1].is_number() ||
                !(d[0].get<double>() > 0 && d[0].get<double>() <= 2) ||
                !(d[1].get<double>() > 0 && d[1].get<double>() <= 2))
                data.fail(where + ".dynamics", "must be two scales of the velocity, 0 to 2");
            soft = d[0].get<double>(), loud = d[1].get<double>();
        }
        for (auto& [part, p] : j["parts"].items()) {
            const nlohmann::json* own = s.contains("programs") ? &s["programs"] : nullptr;
            const int program = own && own->contains(part) ? data.get_int(*own, part.c_str(), 0)
                                                           : data.get_int(p, "program", 0);
            programs.push_back({at, eng::MidiEvent::Kind::Program, channel_of[part], program, 0});
        }
        for (auto& [part, line] : s.items()) {
            if (kSectionFields.count(part)) continue;
            if (!channel_of.count(part) || !line.is_string())
                data.fail(where + "." + part, "no such part");
            const int velocity = data.get_int(j["parts"][part], "velocity", 90);
            const int ch = channel_of[part];
            for (const Played& p :
                 read_line(line.get<std::string>(), beats, data, where + "." + part)) {
                const double scale = soft + (loud - soft) * p.start / beats;
                const int v = std::clamp(int(std::lround((velocity + p.accent) * scale)), 1, 127);
                const int key = kit.count(part) ? p.key : std::clamp(p.key + transpose, 0, 127);
                double length = p.length * beat - 0.01;
                if (choke_of.count(part)) length = std::min(length, choke_of[part]);
                notes.push_back({at + p.start * beat + length,
                                 {at + p.start * beat, eng::MidiEvent::Kind::NoteOn, ch, key, v}});
            }
        }
        at += beats * beat;
    }
    tune.length = at;
    tune.bar = per_bar * beat;
    // The instruments go first at any one moment, so a note there sounds on
    // its section's; those of the last sections are set again before the
    // start, for what is played again there.
    for (const eng::MidiEvent& e : programs) {
        tune.events.push_back(e);
        eng::MidiEvent early = e;
        early.time = std::max(e.time - tune.length, -kPreroll - 0.5);
        tune.events.push_back(early);
    }
    for (const auto& [end, on] : notes)
        for (double shift : {0.0, -tune.length}) {
            if (shift < 0 && on.time < tune.length - kPreroll) continue;
            eng::MidiEvent e = on;
            e.time += shift;
            tune.events.push_back(e);
            e.time = end + shift;
            e.kind = eng::MidiEvent::Kind::NoteOff;
            tune.events.push_back(e);
        }
    return tune;
}

double unique_seconds(const Tune& t) {
    if (!(t.bar > 0)) return 0;
    using K = eng::MidiEvent::Kind;
    std::map<int, int> program;
    // Each bar's notes as (place in ms, channel, instrument, key, velocity).
    std::vector<std::set<std::array<int, 5>>> bars(size_t(std::ceil(t.length / t.bar - 1e-9)));
    std::vector<eng::MidiEvent> events = t.events;
    std::stable_sort(events.begin(), events.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    for (const eng::MidiEvent& e : events) {
        if (e.kind == K::Program) program[e.channel] = e.a;
        if (e.kind != K::NoteOn || e.time < 0 || e.time >= t.length) continue;
        const size_t bar = std::min(bars.size() - 1, size_t(e.time / t.bar));
        const int ms = int(std::lround((e.time - double(bar) * t.bar) * 1000));
        bars[bar].insert({ms, e.channel, program[e.channel], e.a, e.b});
    }
    std::set<std::set<std::array<int, 5>>> heard;
    double unique = 0;
    for (const auto& b : bars)
        if (heard.insert(b).second) unique += t.bar;
    return std::min(unique, t.length);
}

eng::Clip music_clip(const std::string& name) {
    const std::string clip_name = "music-" + name;
    Tune tune;
    try {
        tune = read_tune("music/" + name + ".json");
    } catch (const DataError& e) {
        eng::log(std::string("music: ") + e.what() + "; \"" + clip_name + "\" stays silent");
        return eng::silent_clip(clip_name, 1);
    }
    auto c = std::make_shared<eng::AudioClip>();
    c->name = clip_name;
    c->rate = kRate;
    c->channels = 2;
    const size_t frames = size_t(std::llround(tune.length * kRate));
    // FluidSynth plays a tune the same way every time, so a place in it is
    // found by playing it from its start, unheard, up to there.
    c->stream = std::make_shared<eng::ClipStream>(
        2 * frames, 2, [tune](size_t from, const eng::ClipStream::Put& put) {
            std::vector<int16_t> block;
            size_t at = 0;  // samples made, heard or not
            eng::render_midi(soundfont_path(), tune.events, tune.length, kRate, kSynthGain,
                             [&](const float* v, size_t n) {
                                 const size_t skip = std::min(2 * n, from - std::min(from, at));
                                 at += 2 * n;
                                 if (skip == 2 * n) return put(nullptr, 0);
                                 block.resize(2 * n - skip);
                                 for (size_t i = skip; i < 2 * n; ++i)
                                     block[i - skip] = int16_t(std::lround(limit(v[i]) * 32767.0f));
                                 return put(block.data(), block.size());
                             });
        });
    return c;
}
