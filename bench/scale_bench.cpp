// How the frame cost grows with the number of breakable pieces: a level scene
// with a field of breakables beside it, all broken at once, measured while
// their pieces fall and settle. The pieces pass through one another, as mass
// destruction has them.
#include <benchmark/benchmark.h>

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

void scale(benchmark::State& state) {
    auto e = broken_field(int(state.range(0)));
    for (auto _ : state) e->frame(kFrame);
}

// The same pieces in a bare Bullet world with the same filters, from the
// first frame of the fall, when the engine has handed them all to Bullet.
void bare_bullet(benchmark::State& state) {
    auto e = broken_field(int(state.range(0)));
    e->frame(kFrame);
    BareWorld bare(e->physics->impl().world);
    for (auto _ : state) bare.step(kFrame);
}

}  // namespace

BENCHMARK(scale)
    ->Name("scale ms 100 pieces")
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kFrames);
BENCHMARK(scale)
    ->Name("scale ms 1000 pieces")
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kFrames);
BENCHMARK(scale)
    ->Name("scale ms 10000 pieces")
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kFrames);

BENCHMARK(bare_bullet)
    ->Name("bare bullet ms 1000 pieces")
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kFrames);
BENCHMARK(bare_bullet)
    ->Name("bare bullet ms 10000 pieces")
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kFrames);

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
