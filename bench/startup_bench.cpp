// What a player waits for: the launch to the menu, a level's load, and the
// memory a level takes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "app/session.h"
#include "engine/log.h"
#include "progress/keys.h"
#include "scenes/breakable_builder.h"
#include "scenes/level_scene.h"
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

// A house level crowded with `range(0)` breakables of every kind in a square
// grid, from the load call to the end of its first frame: loading must grow
// with the count, not with its square.
void level_load_crowded(benchmark::State& state) {
    constexpr int kCrowdedScene = 90;  // a build index of this benchmark's own
    auto e = make_game_engine("", true, 1, eng::memory_settings());
    std::shared_ptr<LevelSceneData> data = load_level_scene_data(0);
    LevelData& level = data->levels[0];
    const auto& kinds = breakable_model_names();
    const int count = int(state.range(0));
    const int side = int(std::ceil(std::sqrt(float(count))));
    level.room.size = {float(side) * 1.2f + 4, float(side) * 1.2f + 4};
    level.breakables.clear();
    for (int i = 0; i < count; ++i) {
        BreakableData b;
        b.kind = kinds[size_t(i) % kinds.size()];
        b.position = {float(i % side - side / 2) * 1.2f, 0, float(i / side - side / 2) * 1.2f};
        level.breakables.push_back(b);
    }
    e->scenes.add(
        kCrowdedScene, "crowded",
        [](eng::Scene& s, const std::shared_ptr<void>& d) {
            build_level_scene(s, *std::static_pointer_cast<LevelSceneData>(d));
        },
        [data] {
            return eng::SceneManager::Preparation{data, [] { return 1.0f; }};
        });
    store_level_choice(*e->settings, {0, 1});
    for (auto _ : state) {
        e->scenes.load_now(e->scene, kCrowdedScene);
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
BENCHMARK(level_load_crowded)
    ->Name("level load ms 1000 breakables")
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(level_load_crowded)
    ->Name("level load ms 5000 breakables")
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(peak_memory)->Name("peak memory MB")->Iterations(1);

int main(int argc, char** argv) {
    eng::set_log_quiet(true);
    return run_figures(argc, argv);
}
