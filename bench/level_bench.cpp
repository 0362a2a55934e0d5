// The frame cost of each level, headless, with the bot playing: physics, the
// game's components and routines, everything but drawing. Beside each, the
// same frames over the time Bullet spent stepping in them, so the engine's own
// cost shows as a ratio. And the cost of posing the level's characters alone.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>

#include "app/driver.h"
#include "app/session.h"
#include "engine/anim/animator.h"
#include "engine/log.h"
#include "support/bullet.h"
#include "support/figures.h"
#include "support/levels.h"

// Every heap allocation in this program is counted, so a benchmark can tell
// how many a frame makes.
namespace {
std::atomic<long long> allocations{0};
}

void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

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

// The heap allocations of a frame, on average, the bot's own left out.
void frame_allocations(benchmark::State& state, LevelId l) {
    auto e = start_level(l);
    auto bot = make_autoplay_driver();
    for (int i = 0; i < kWarmUp; ++i) bot->before_frame(*e), e->frame(kFrame);
    long long made = 0;
    for (auto _ : state) {
        bot->before_frame(*e);
        const long long before = allocations.load();
        e->frame(kFrame);
        made += allocations.load() - before;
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
    }
    return run_figures(argc, argv,
                       {{"engine overhead vs bullet worst", "engine overhead vs bullet ", ""},
                        {"allocations worst", "allocations ", ""}});
}
