// How the frame cost grows with the number of breakable pieces: a level scene
// with a field of breakables beside it, all broken at once, measured while
// their pieces fall and settle. The pieces pass through one another, as mass
// destruction has them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <vector>

#include "app/session.h"
#include "engine/log.h"
#include "engine/physics/colliders.h"
#include "engine/physics/internal.h"
#include "level/object_breaking_detection.h"
#include "scenes/breakable_builder.h"
#include "support/bullet.h"
#include "support/figures.h"
#include "support/levels.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrames = 60;  // the first second of the fall; pieces go after three

// The pieces under a breakable's holder: every descendant that is on, as the
// breakable itself counts them once it wakes.
size_t pieces_under(const eng::Object& o) {
    size_t n = 0;
    for (size_t i = 0; i < o.child_count(); ++i)
        if (const eng::Object* c = o.child(i); c->active_self()) n += 1 + pieces_under(*c);
    return n;
}

// A level with `wanted` pieces' worth of breakables beside it, all just broken.
std::unique_ptr<eng::Engine> broken_field(int wanted) {
    const LevelId level{0, 1};
    auto e = make_game_engine("", true, 1, eng::memory_settings());
    store_level_choice(*e->settings, level);
    e->scenes.load_now(e->scene, level.scene());
    e->frame(kFrame);

    // Away from the room, on a floor of its own, a square grid of every kind.
    eng::Scene& s = e->scene;
    s.begin_build();  // builders set their fields before the components wake
    eng::Object* field = s.create("ScaleField");
    field->set_position({300, 0, 0});
    eng::Object* floor = s.create("ScaleFloor", field);
    floor->set_local_position({0, -0.5f, 0});
    floor->add<eng::BoxCollider>()->size = {400, 1, 400};
    const auto& kinds = breakable_model_names();
    std::vector<ObjectBreakingDetection*> breakables;
    int pieces = 0;
    for (int i = 0; pieces < wanted; ++i) {
        const int side = 80;
        const eng::Vec3 at{float(i % side - side / 2) * 2.0f, 0, float(i / side - side / 2) * 2.0f};
        breakables.push_back(build_breakable(s, field, kinds[size_t(i) % kinds.size()], at, 0, 10)
                                 ->get<ObjectBreakingDetection>());
        breakables.back()->PiecesCollide = false;
        pieces += int(pieces_under(*breakables.back()->Parent_BreakableObjects));
    }
    s.end_build();
    e->frame(kFrame);
    for (ObjectBreakingDetection* d : breakables) d->BreakObject();
    return e;
}

// How the figures are taken, and why: the frame of the break, which hands
// every piece to Bullet, is a one-off that the bare world (copied after it)
// never pays, so both sides time the same second of the fall after it, from
// the same moment of one field. The bare world shares no state a step
// changes with the engine's. These frames are bound by memory (10,000
// pieces fill much of the cache that every core shares), so whatever else
// the machine runs moves them by a tenth or more within seconds: timed one
// after the other, seconds apart, the two sides saw different machines, and
// the ratios swung by as much. So the engine's frames and the bare world's
// steps take turns, frame by frame, each going first every other frame (so
// neither always inherits the other's cache); the sizes take turns too; and
// each figure is the median of its runs.
constexpr int kRuns = 7;
constexpr int kSizes[] = {100, 1000, 10000};

struct Times {
    double engine_ms = 0, bare_ms = 0;  // a frame, on average
};

Times run_once(int pieces) {
    auto e = broken_field(pieces);
    e->frame(kFrame);  // the break
    BareWorld bare(e->physics->impl().world);
    using Clock = std::chrono::steady_clock;
    Clock::duration engine{0}, bare_time{0};
    const auto timed = [](Clock::duration& total, auto&& f) {
        const auto start = Clock::now();
        f();
        total += Clock::now() - start;
    };
    for (int i = 0; i < kFrames; ++i) {
        const auto engine_frame = [&] { e->frame(kFrame); };
        const auto bare_step = [&] { bare.step(kFrame); };
        if (i % 2 == 0) {
            timed(engine, engine_frame);
            timed(bare_time, bare_step);
        } else {
            timed(bare_time, bare_step);
            timed(engine, engine_frame);
        }
    }
    const auto ms = [](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() / kFrames;
    };
    return {ms(engine), ms(bare_time)};
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Every size's medians, measured all together the first time one is asked for.
const Times& measured(int pieces) {
    static const std::map<int, Times> all = [] {
        std::map<int, std::vector<double>> engine, bare;
        for (int run = 0; run < kRuns; ++run)
            for (int n : kSizes) {
                const Times t = run_once(n);
                engine[n].push_back(t.engine_ms);
                bare[n].push_back(t.bare_ms);
            }
        std::map<int, Times> out;
        for (int n : kSizes) out[n] = {median(engine[n]), median(bare[n])};
        return out;
    }();
    return all.at(pieces);
}

void scale(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(measured(int(state.range(0))));
    state.counters["ms"] = measured(int(state.range(0))).engine_ms;
}

void bare_bullet(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(measured(int(state.range(0))));
    state.counters["ms"] = measured(int(state.range(0))).bare_ms;
}

}  // namespace

BENCHMARK(scale)->Name("scale ms 100 pieces")->Arg(100)->Iterations(1);
BENCHMARK(scale)->Name("scale ms 1000 pieces")->Arg(1000)->Iterations(1);
BENCHMARK(scale)->Name("scale ms 10000 pieces")->Arg(10000)->Iterations(1);
BENCHMARK(bare_bullet)->Name("bare bullet ms 1000 pieces")->Arg(1000)->Iterations(1);
BENCHMARK(bare_bullet)->Name("bare bullet ms 10000 pieces")->Arg(10000)->Iterations(1);

int main(int argc, char** argv) {
    eng::set_log_quiet(true);
    return run_figures(
        argc, argv,
        {{"scale vs bare bullet 10000 pieces", "scale ms 10000 pieces",
          "bare bullet ms 10000 pieces"},
         {"scale 10000 over 1000 pieces", "scale ms 10000 pieces", "scale ms 1000 pieces"},
         // Bullet's own growth, which the game's cannot be below.
         {"bare bullet 10000 over 1000 pieces", "bare bullet ms 10000 pieces",
          "bare bullet ms 1000 pieces"},
         // 1 when what the engine adds per piece grows as Bullet does.
         {"scale growth vs bare bullet", "scale 10000 over 1000 pieces",
          "bare bullet 10000 over 1000 pieces"}});
}
