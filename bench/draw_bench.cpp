// The cost of drawing one frame of each level in a 1280 by 720 window: the
// 3D picture, then the HUD, at each of the frame pacer's steps (everything,
// with smoothed edges; the same without; hard-edged shadows; half size; half size in blocks; that
// with hard-edged shadows; that without shadows, the least). The bot plays, so the view moves as in
// a game. Needs a display; on a machine without one, run it under xvfb-run with
// LIBGL_ALWAYS_SOFTWARE=1 to measure Mesa's software renderer.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>

#include "app/driver.h"
#include "app/session.h"
#include "engine/log.h"
#include "engine/platform/window.h"
#include "engine/render/frame_pacer.h"
#include "engine/render/renderer.h"
#include "engine/render/ui_painter.h"
#include "scenes/sprite_looks.h"
#include "support/figures.h"
#include "support/levels.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmUp = 60;
constexpr int kFrames = 300;

void draw_frame(benchmark::State& state, LevelId l, eng::DrawQuality q) {
    std::string error;
    auto window = eng::Window::open("Pawmont Simulator (benchmark)", 1280, 720, error);
    if (!window) {
        state.SkipWithError(("needs a display: " + error).c_str());
        return;
    }
    auto e = make_game_engine("", true, 1, eng::memory_settings());
    store_level_choice(*e->settings, l);
    e->scenes.load_now(e->scene, l.scene());
    load_sprite_looks();
    eng::Renderer renderer;
    renderer.set_shadows(q.shadows);
    renderer.set_soft_shadows(q.soft_shadows);
    renderer.set_scale(q.scale);
    renderer.set_smooth(q.smooth);
    renderer.set_antialias(q.antialias);
    eng::UiPainter ui(window->sdl());
    auto bot = make_autoplay_driver();
    const eng::WindowSize ws = window->size();
    auto draw = [&] {
        renderer.draw(e->scene, ws.pixel_width, ws.pixel_height, kFrame, nullptr);
        ui.paint(e->scene, ws.width, ws.height, ws.pixel_width, ws.pixel_height);
        glFinish();  // a software renderer draws on other threads: wait for it
    };
    for (int i = 0; i < kWarmUp; ++i) bot->before_frame(*e), e->frame(kFrame), draw();
    for (auto _ : state) {
        state.PauseTiming();  // the game's own frame is measured in level_bench
        bot->before_frame(*e);
        e->frame(kFrame);
        state.ResumeTiming();
        draw();
        window->swap();
    }
}

}  // namespace

int main(int argc, char** argv) {
    eng::set_log_quiet(true);
    // The frame pacer's steps.
    const struct {
        const char* suffix;
        eng::DrawQuality quality;
    } steps[] = {{" smoothed edges", eng::kDrawSteps[0]},
                 {"", eng::kDrawSteps[1]},
                 {" hard shadows", eng::kDrawSteps[2]},
                 {" half size", eng::kDrawSteps[3]},
                 {" half size in blocks", eng::kDrawSteps[4]},
                 {" half size in blocks hard shadows", eng::kDrawSteps[5]},
                 {" half size in blocks no shadows", eng::kDrawSteps[6]}};
    for (const auto& step : steps)
        for (const LevelId& l : all_levels())
            benchmark::RegisterBenchmark(("draw frame ms " + l.label() + step.suffix).c_str(),
                                         draw_frame, l, step.quality)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(kFrames);
    return run_figures(argc, argv);
}
