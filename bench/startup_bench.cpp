// What a player waits for: the launch to the menu, a level's load, and the
// memory a level takes.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "app/game.h"
#include "engine/log.h"
#include "progress/keys.h"
#include "support/figures.h"
#include "support/levels.h"
#include "support/process.h"

namespace {

// A launch with nothing in memory, headless: the start-up scene's frame, then
// the first menu frame, then the process exits. The player has answered the
// ad question already; a first run would wait on it.
void cold_start(benchmark::State& state) {
    for (auto _ : state) {
        DataDir dir("cold");
        eng::Settings(eng::sqlite_settings(dir.path + "/settings.db"))
            .set_int(keys::AdsConsent.name, 2);
        const ProcessResult r = run_pawmont(
            {"--headless", "--data-dir", dir.path, "--scene", "0", "--seconds", "0.02"});
        if (r.status != 0) {
            state.SkipWithError("pawmont did not start cleanly");
            break;
        }
        state.SetIterationTime(r.seconds);
    }
}

// From the load call to the end of the level's first frame, over all ten levels.
void level_load(benchmark::State& state) {
    auto e = make_game_engine("", true, 1, eng::memory_settings());
    size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const LevelId& l = all_levels()[next++ % all_levels().size()];
        store_level_choice(*e->settings, l);
        state.ResumeTiming();
        e->scenes.load_now(e->scene, l.scene());
        e->frame(1.0f / 60.0f);
    }
}

// The largest peak resident memory of a headless process playing one level
// with the bot for ten seconds of game time.
void peak_memory(benchmark::State& state) {
    double peak = 0;
    for (auto _ : state) {
        for (const LevelId& l : all_levels()) {
            DataDir dir("memory");
            {
                eng::Settings s(eng::sqlite_settings(dir.path + "/settings.db"));
                store_level_choice(s, l);
            }
            const ProcessResult r =
                run_pawmont({"--headless", "--data-dir", dir.path, "--scene",
                             std::to_string(l.scene()), "--seconds", "10", "--autoplay"});
            // 4: the ten seconds ran out with the level neither complete nor failed.
            if (r.status != 0 && r.status != 4) {
                state.SkipWithError(("pawmont failed playing " + l.label()).c_str());
                return;
            }
            peak = std::max(peak, r.peak_rss_mb);
        }
    }
    state.counters["MB"] = peak;
}

}  // namespace

BENCHMARK(cold_start)
    ->Name("cold start ms")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);
BENCHMARK(level_load)->Name("level load ms")->Unit(benchmark::kMillisecond);
BENCHMARK(peak_memory)->Name("peak memory MB")->Iterations(1);

int main(int argc, char** argv) {
    eng::set_log_quiet(true);
    return run_figures(argc, argv);
}
