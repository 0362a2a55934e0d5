// The game's sound as a player hears it, by the EBU R128 measure: each
// tune's unique length and loudness, how evenly the effects sit, and a level's
// mix taken down through OpenAL Soft's wave writer while the bot plays.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>

#include "engine/audio/clip_stream.h"
#include "engine/audio/loudness.h"
#include "engine/audio/wav.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "progress/keys.h"
#include "scenes/clip_library.h"
#include "scenes/music.h"
#include "scenes/synth.h"
#include "support/figures.h"
#include "support/levels.h"
#include "support/process.h"

namespace {

// The music volume of a fresh install, which the settings store.
constexpr double kDefaultMusicVolume = 0.6;
// The bot plays house level 4 this long, unless it ends sooner.
constexpr const char* kMixSeconds = "40";

// The factor 20 is for amplitude ratios: db(0.6) is about -4.44 and db(1) is 0. Zero or less gives
// minus infinity without reaching log10.
double db(double x) { return x > 0 ? 20 * std::log10(x) : -HUGE_VAL; }

// How alike left and right are: 1 for one signal in both, 0 for unrelated.
double correlation(const std::vector<int16_t>& v) {
    // Samples are interleaved, left then right, so the loop moves two at a time and drops an odd
    // one at the end. The sums are doubles because the products of a whole tune would overflow an
    // int.
    double lr = 0, ll = 0, rr = 0;
    for (size_t i = 0; i + 1 < v.size(); i += 2) {
        lr += double(v[i]) * v[i + 1];
        ll += double(v[i]) * v[i];
        rr += double(v[i + 1]) * v[i + 1];
    }
    // A signal and its inverse give -1. A silent channel would make the divisor zero, so that case
    // counts as 1.
    return ll > 0 && rr > 0 ? lr / std::sqrt(ll * rr) : 1;
}

// The counter is named after the unit because the reporter behind run_figures prints a counter's
// name as the figure's unit.
void report(benchmark::State& state, const std::function<double()>& figure, const char* unit) {
    for (auto _ : state) state.counters[unit] = figure();
}

struct Tuned {
    eng::Loudness loudness;
    double correlation = 1;
};
// Four figures of each tune come from here, so the first call measures and the rest reuse it. The
// returned reference stays good while other tunes are added, since a std::map does not move its
// elements.
const Tuned& tune_heard(const std::string& tune) {
    static std::map<std::string, Tuned> made;
    auto it = made.find(tune);
    if (it != made.end()) return it->second;
    const eng::Clip c = game_clip("music-" + tune);
    const std::vector<int16_t>& v = c->stream ? c->stream->wait() : c->samples;
    return made[tune] = {eng::measure_loudness(v, c->channels, c->rate), correlation(v)};
}

// Takes the `loudest` value, where the tunes are judged by `integrated`. Nothing is kept, so each
// call measures the clip again.
double effect_loudness(const std::string& name) {
    const eng::Clip c = game_clip(name);
    return eng::measure_loudness(c->samples, c->channels, c->rate).loudest;
}

// The other fields mean something only while `error` is empty.
struct Mix {
    std::string error;
    eng::Loudness loudness;
    double correlation = 1;
    double seconds = 0;
};
// House level 4 played by the bot in a window, as OpenAL Soft's wave writer
// takes it down, at the volumes of a fresh install.
const Mix& level_mix() {
    // The static runs the game once, whichever figure asks first. A failure is kept as well, so
    // all four mix figures then report the same error without playing again.
    static const Mix mix = [] {
        Mix m;
        DataDir dir("sound-mix");
        {
            // The inner scope destroys the settings object before the game process opens the same
            // file.
            eng::Settings s(eng::sqlite_settings(dir.path + "/settings.db"));
            s.set_int(keys::AdsConsent.name, 2);
            store_level_choice(s, {0, 4});
        }
        const std::string conf = dir.path + "/alsoft.conf", wav = dir.path + "/mix.wav";
        // The stream is a temporary, so the file is written and closed at the end of this
        // statement, before the game can read it.
        std::ofstream(conf) << "[general]\nfrequency=44100\nchannels=stereo\n"
                            << "sample-type=int16\n[wave]\nfile=" << wav << "\n";
        ::setenv("ALSOFT_DRIVERS", "wave", 1);
        ::setenv("ALSOFT_CONF", conf.c_str(), 1);
        // The child process inherits the two ALSOFT variables set above; they are unset once it
        // has ended so that nothing run later is sent to the wave writer.
        const ProcessResult p = run_pawmont(
            {"--data-dir", dir.path, "--scene", "2", "--seconds", kMixSeconds, "--autoplay"});
        ::unsetenv("ALSOFT_DRIVERS");
        ::unsetenv("ALSOFT_CONF");
        // Read here, while `dir`, which holds the recording, is still alive.
        const auto w = eng::read_wav(wav);
        // Status 4 means that the time ran out with the level undecided, which still leaves a
        // usable mix. Two channels are required because correlation() reads the samples as left
        // and right pairs.
        if ((p.status != 0 && p.status != 4) || !w || w->channels != 2) {
            m.error = "no mix was taken down from house level 4";
            return m;
        }
        m.loudness = eng::measure_loudness(w->samples, 2, w->rate);
        m.correlation = correlation(w->samples);
        m.seconds = w->length();
        return m;
    }();
    return mix;
}

// A failed mix is passed on as a benchmark error, which makes run_figures return 1 instead of
// printing a false figure.
void mix_figure(benchmark::State& state, double (*figure)(const Mix&), const char* unit) {
    for (auto _ : state) {
        const Mix& m = level_mix();
        if (!m.error.empty()) {
            state.SkipWithError(m.error.c_str());
            return;
        }
        state.counters[unit] = figure(m);
    }
}

// Only registers: the figure is worked out later, inside run_figures. One iteration is enough, as
// repeating would only set the same counter again.
void add(const std::string& name, const std::function<double()>& figure, const char* unit) {
    benchmark::RegisterBenchmark(name.c_str(), report, figure, unit)->Iterations(1);
}

}  // namespace

int main(int argc, char** argv) {
    eng::set_log_quiet(true);
    for (const std::string& tune : music_names()) {
        // The lambdas run after this loop has ended, so they hold their own copy of the name.
        add(
            "music unique seconds " + tune,
            [tune] { return unique_seconds(read_tune("music/" + tune + ".json")); }, "s");
        add(
            "music loudness LUFS " + tune, [tune] { return tune_heard(tune).loudness.integrated; },
            "LUFS");
        add(
            "music loudness range LU " + tune, [tune] { return tune_heard(tune).loudness.range; },
            "LU");
        add(
            "music LR correlation " + tune, [tune] { return tune_heard(tune).correlation; },
            "ratio");
        add(
            "music under effects LU " + tune,
            [tune] {
                // How far the music sits below the effects' level once the default volume is
                // applied; positive means quieter. A tune at exactly kLoudness gives 0 - (-4.44),
                // so 4.44 LU.
                return Synth::kLoudness -
                       (tune_heard(tune).loudness.integrated + db(kDefaultMusicVolume));
            },
            "LU");
    }
    for (const std::string& n : effect_clip_names())
        add(
            "clip loudness LUFS " + n, [n] { return effect_loudness(n); }, "LUFS");
    add(
        "clip loudness spread LU",
        [] {
            // Starting from the infinities lets the first clip set both ends. Clips at -18 and -14
            // give a spread of 4.
            double lo = HUGE_VAL, hi = -HUGE_VAL;
            for (const std::string& n : effect_clip_names()) {
                lo = std::min(lo, effect_loudness(n));
                hi = std::max(hi, effect_loudness(n));
            }
            return hi - lo;
        },
        "LU");
    // The + turns the lambda into the plain function pointer that mix_figure takes.
    benchmark::RegisterBenchmark(
        "level mix LUFS", mix_figure, +[](const Mix& m) { return m.loudness.integrated; }, "LUFS")
        ->Iterations(1);
    benchmark::RegisterBenchmark(
        "level mix peak dBFS", mix_figure, +[](const Mix& m) { return db(m.loudness.peak); },
        "dBFS")
        ->Iterations(1);
    benchmark::RegisterBenchmark(
        "level mix seconds", mix_figure, +[](const Mix& m) { return m.seconds; }, "s")
        ->Iterations(1);
    benchmark::RegisterBenchmark(
        "level mix LR correlation", mix_figure, +[](const Mix& m) { return m.correlation; },
        "ratio")
        ->Iterations(1);
    return run_figures(argc, argv);
}
