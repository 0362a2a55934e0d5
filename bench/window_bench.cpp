// The windowed game as a player runs it on a small machine: bench/run starts
// this suite pinned to two cores, on a virtual 1920 by 1080 screen with Mesa's
// software renderer where there is no display. The levels are played in a
// 1280 by 720 window, and again in a 1920 by 1080 one. The figures come from the
// game's own log lines: the frame times, shadowed and full-size frames it
// logs when the window closes, and the moment it first shows the menu.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/log.h"
#include "engine/settings.h"
#include "progress/keys.h"
#include "support/figures.h"
#include "support/levels.h"
#include "support/process.h"

namespace {

// The levels play with their music and sounds, on OpenAL Soft's null device
// where none is named: it mixes as a sound card does, so the figures count
// the music's cost on a machine (a virtual screen) with no sound card.
void with_sound() { ::setenv("ALSOFT_DRIVERS", "null", 0); }

// A level played by the bot in the window, unless it ends sooner.
constexpr const char* kPlaySeconds = "20";

// The part of the game's output line that starts at `text`, or "" without one.
std::string find_line(const std::string& file, const std::string& text) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (const size_t at = line.find(text); at != std::string::npos) return line.substr(at);
    return "";
}

// A data directory whose player has answered the ad question already; a first
// run would wait on it.
void answer_ads(const DataDir& dir) {
    eng::Settings(eng::sqlite_settings(dir.path + "/settings.db"))
        .set_int(keys::AdsConsent.name, 2);
}

struct LevelRuns {
    std::string error;  // empty when every level ran
    double worst_median_ms = 0;
    double worst_p95_ms = 0;
    double lowest_shadows_share = 1;
    double lowest_full_size_share = 1;
    double peak_rss_mb = 0;
};

// The window sizes the levels are played at.
enum class Size { k720p, k1080p };
const char* size_arg(Size s) { return s == Size::k720p ? "1280x720" : "1920x1080"; }

// Plays every level once at that size, the first time any figure asks; the
// figures are the worst level's.
LevelRuns play_levels(Size size) {
    LevelRuns r;
    with_sound();
    for (const LevelId& l : all_levels()) {
        DataDir dir("window");
        answer_ads(dir);
        {
            eng::Settings s(eng::sqlite_settings(dir.path + "/settings.db"));
            store_level_choice(s, l);
        }
        const std::string out = dir.path + "/output.txt";
        const ProcessResult p =
            run_pawmont({"--data-dir", dir.path, "--scene", std::to_string(l.scene()), "--seconds",
                         kPlaySeconds, "--autoplay", "--size", size_arg(size)},
                        out);
        // 4: the time ran out with the level neither complete nor failed.
        if (p.status != 0 && p.status != 4) {
            r.error = "pawmont failed playing " + l.label() + " in a window";
            return r;
        }
        const std::string line = find_line(out, "median frame ");
        double median = 0, p95 = 0;
        int shadowed = 0, frames = 0, full_size = 0;
        if (std::sscanf(line.c_str(),
                        "median frame %lf ms, 95%% within %lf ms, shadows on in %d of %d "
                        "frames, full size in %d",
                        &median, &p95, &shadowed, &frames, &full_size) != 5 ||
            frames <= 0) {
            r.error = "no frame times logged for " + l.label() + ": " + line;
            return r;
        }
        r.worst_median_ms = std::max(r.worst_median_ms, median);
        r.worst_p95_ms = std::max(r.worst_p95_ms, p95);
        r.lowest_shadows_share = std::min(r.lowest_shadows_share, double(shadowed) / frames);
        r.lowest_full_size_share = std::min(r.lowest_full_size_share, double(full_size) / frames);
        r.peak_rss_mb = std::max(r.peak_rss_mb, p.peak_rss_mb);
    }
    return r;
}

const LevelRuns& level_runs(Size size) {
    static const LevelRuns at_720p = play_levels(Size::k720p);
    if (size == Size::k720p) return at_720p;
    static const LevelRuns at_1080p = play_levels(Size::k1080p);
    return at_1080p;
}

// Reports one of the level runs' figures as a counter named `unit`.
void level_figure(benchmark::State& state, Size size, double LevelRuns::*figure, const char* unit) {
    for (auto _ : state) {
        const LevelRuns& r = level_runs(size);
        if (!r.error.empty()) {
            state.SkipWithError(r.error.c_str());
            return;
        }
        state.counters[unit] = r.*figure;
    }
}

// From the spawn to the first menu frame on screen, as the game stamps it:
// the start-up scene, then the menu, from a launch with nothing in memory.
void cold_start(benchmark::State& state) {
    for (auto _ : state) {
        DataDir dir("window-cold");
        answer_ads(dir);
        const std::string out = dir.path + "/output.txt";
        const ProcessResult p =
            run_pawmont({"--data-dir", dir.path, "--scene", "0", "--seconds", "1"}, out);
        const std::string line = find_line(out, "window: menu first shown at ");
        double shown_ms = 0;
        if (p.status != 0 ||
            std::sscanf(line.c_str(), "window: menu first shown at %lf", &shown_ms) != 1) {
            state.SkipWithError("pawmont did not show the menu in a window");
            break;
        }
        state.SetIterationTime((shown_ms - p.spawned_ms) / 1000.0);
    }
}

}  // namespace

int main(int argc, char** argv) {
    eng::set_log_quiet(true);
    const struct {
        const char* name;
        Size size;
        double LevelRuns::*figure;
        const char* unit;
    } figures[] = {
        {"window median frame ms 2 cores", Size::k720p, &LevelRuns::worst_median_ms, "ms"},
        {"window p95 frame ms 2 cores", Size::k720p, &LevelRuns::worst_p95_ms, "ms"},
        {"window shadows on share 2 cores", Size::k720p, &LevelRuns::lowest_shadows_share, "share"},
        {"window full size share 2 cores", Size::k720p, &LevelRuns::lowest_full_size_share,
         "share"},
        {"window peak memory MB", Size::k720p, &LevelRuns::peak_rss_mb, "MB"},
        {"window median frame ms 2 cores 1080p", Size::k1080p, &LevelRuns::worst_median_ms, "ms"},
        {"window p95 frame ms 2 cores 1080p", Size::k1080p, &LevelRuns::worst_p95_ms, "ms"},
        {"window full size share 2 cores 1080p", Size::k1080p, &LevelRuns::lowest_full_size_share,
         "share"},
    };
    for (const auto& f : figures)
        benchmark::RegisterBenchmark(f.name, level_figure, f.size, f.figure, f.unit)->Iterations(1);
    benchmark::RegisterBenchmark("window cold start ms 2 cores", cold_start)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(5);
    return run_figures(argc, argv);
}
