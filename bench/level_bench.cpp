// The frame cost of each level, headless, with the bot playing: physics, the
// game's components and routines, everything but drawing. Beside each, the
// same frames over the time Bullet spent stepping in them, so the engine's own
// cost shows as a ratio. And the cost of posing the level's characters alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app/driver.h"
#include "app/session.h"
#include "engine/anim/animator.h"
#include "engine/log.h"
#include "support/bullet.h"
#include "support/figures.h"
#include "support/heap_count.h"
#include "support/levels.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmUp = 60;   // the level settles and the bot picks its first target
constexpr int kFrames = 600;  // ten seconds of play, well before the health runs out

std::unique_ptr<eng::Engine> start_level(const LevelId& l) {
    auto e = make_game_engine("", true, 1, eng::memory_settings());
    store_level_choice(*e->settings, l);
    e->scenes.load_now(e->scene, l.scene());
    return e;
}

void level_frame(benchmark::State& state, LevelId l) {
    auto e = start_level(l);
    auto bot = make_autoplay_driver();
    for (int i = 0; i < kWarmUp; ++i) bot->before_frame(*e), e->frame(kFrame);
    for (auto _ : state) {
        state.PauseTiming();  // the bot is the player, not the game
        bot->before_frame(*e);
        state.ResumeTiming();
        e->frame(kFrame);
    }
}

// The same frames as above, timed whole and against the time Bullet spent
// stepping inside them: what the engine adds around Bullet, as a ratio.
void engine_overhead(benchmark::State& state, LevelId l) {
    auto e = start_level(l);
    auto bot = make_autoplay_driver();
    for (int i = 0; i < kWarmUp; ++i) bot->before_frame(*e), e->frame(kFrame);
    const BulletStepClock bullet;
    std::chrono::nanoseconds frames{0};
    for (auto _ : state) {
        bot->before_frame(*e);
        const auto start = std::chrono::steady_clock::now();
        e->frame(kFrame);
        frames += std::chrono::steady_clock::now() - start;
    }
    const double in_bullet = double(bullet.total().count());
    state.counters["x"] = in_bullet > 0 ? double(frames.count()) / in_bullet : 0.0;
}

// The heap allocations of a frame of the level's steady state, on average,
// the bot's input included: frames where something happens (a piece breaks
// off, a sound starts, the level ends) are left out, and counted in the next.
void frame_allocations(benchmark::State& state, LevelId l) {
    auto e = start_level(l);
    auto bot = make_autoplay_driver();
    for (int i = 0; i < kWarmUp; ++i) bot->before_frame(*e), e->frame(kFrame);
    long long made = 0, steady = 0;
    for (auto _ : state) {
        const LevelMark was = level_mark(*e);
        const bool done = bot->finished();  // the frame it sees the end it logs it
        const long long before = heap_allocations();
        bot->before_frame(*e);
        e->frame(kFrame);
        if (level_mark(*e) == was && bot->finished() == done)
            made += heap_allocations() - before, ++steady;
    }
    state.counters["per frame"] = steady ? double(made) / double(steady) : 0.0;
}

// The heap allocations of every frame, on average, the level's events and
// the bot's input included.
void event_allocations(benchmark::State& state, LevelId l) {
    auto e = start_level(l);
    auto bot = make_autoplay_driver();
    for (int i = 0; i < kWarmUp; ++i) bot->before_frame(*e), e->frame(kFrame);
    long long made = 0;
    for (auto _ : state) {
        const long long before = heap_allocations();
        bot->before_frame(*e);
        e->frame(kFrame);
        made += heap_allocations() - before;
    }
    state.counters["per frame"] = double(made) / double(state.iterations());
}

// Posing every character of the level once, as a frame does after its updates.
void animation_frame(benchmark::State& state, LevelId l) {
    auto e = start_level(l);
    auto bot = make_autoplay_driver();
    for (int i = 0; i < kWarmUp; ++i) bot->before_frame(*e), e->frame(kFrame);
    for (auto _ : state) eng::sample_poses(e->scene);
}

}  // namespace

int main(int argc, char** argv) {
    eng::set_log_quiet(true);
    for (const LevelId& l : all_levels()) {
        benchmark::RegisterBenchmark(("level frame ms " + l.label()).c_str(), level_frame, l)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(kFrames);
        benchmark::RegisterBenchmark(("animation ms " + l.label()).c_str(), animation_frame, l)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(kFrames);
        benchmark::RegisterBenchmark(("engine overhead vs bullet " + l.label()).c_str(),
                                     engine_overhead, l)
            ->Iterations(kFrames);
        benchmark::RegisterBenchmark(("allocations " + l.label()).c_str(), frame_allocations, l)
            ->Iterations(kFrames);
        benchmark::RegisterBenchmark(("event allocations " + l.label()).c_str(), event_allocations,
                                     l)
            ->Iterations(kFrames);
    }
    return run_figures(argc, argv,
                       {{"engine overhead vs bullet worst", "engine overhead vs bullet ", ""},
                        {"allocations worst", "allocations ", ""},
                        {"event allocations worst", "event allocations ", ""}});
}
