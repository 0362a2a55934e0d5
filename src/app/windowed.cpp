#include "app/windowed.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "app/driver.h"
#include "app/replay_recorder.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/platform/desktop_input.h"
#include "engine/platform/window.h"
#include "engine/render/frame_pacer.h"
#include "engine/render/frame_times.h"
#include "engine/render/gl_program.h"
#include "engine/render/pose_history.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"
#include "engine/render/ui_painter.h"
#include "engine/ui/screen.h"
#include "progress/display.h"
#include "progress/keys.h"
#include "scenes/sprite_looks.h"

namespace {

// Wraps the physics step so that every step also notes where things stand.
struct StepRecorder {
    std::function<void(float)> inner;
    eng::PoseHistory* poses;
    eng::Scene* scene;
    void operator()(float dt) const {
        if (inner) inner(dt);
        poses->record_step(*scene);
    }
};

}  // namespace

bool display_available() {
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* d = std::getenv(v); d && *d) return true;
    return false;
}

static const char* kDemo =
    "; the headless demo runs without one: ./play --demo (pawmont --headless --autoplay)\n";

int report_no_display() {
    std::cerr << "pawmont: no display found (neither $DISPLAY nor $WAYLAND_DISPLAY is set)"
              << kDemo;
    return 1;
}

// Seconds before frame times count for the exit log line.
constexpr float kSettle = 3;

int run_windowed(eng::Engine& e, Driver* driver, const Options& o) {
    std::string error;
    auto window = eng::Window::open("Pawmont Simulator", o.width, o.height, error);
    if (!window) {
        std::cerr << "pawmont: " << error << kDemo;
        return 1;
    }
    load_sprite_looks();
    eng::Renderer renderer;
    eng::UiPainter ui(window->sdl());
    eng::release_shader_compiler();  // every program is made
    eng::PoseHistory poses;
    eng::FramePacer pacer;
    eng::FrameTimes times;  // after the first seconds: shaders compile, the pacer settles
    eng::DesktopInput desktop;

    // The last frame is shown only when the next one is about to go into the
    // window: a software renderer finishes its pixels on other threads, and
    // meanwhile this thread runs the next frame's game update and draws
    // what lies aside (the shadow map, the 3D picture) instead of waiting.
    bool shown = true;
    // The moment the menu is first on screen, on the steady clock that a
    // launcher reads too, so it can time the launch from its own spawn.
    bool menu_drawn = false, menu_logged = false;
    auto swap = [&] {
        window->swap();
        shown = true;
        if (menu_drawn && !menu_logged) {
            menu_logged = true;
            const auto at = std::chrono::steady_clock::now().time_since_epoch();
            char line[128];
            std::snprintf(line, sizeof line, "window: menu first shown at %.3f ms steady clock",
                          std::chrono::duration<double, std::milli>(at).count());
            eng::log(line);
        }
    };
    // `dt` moves the particles: a picture taken between frames passes 0.
    // With `show_last`, the last frame goes out between what is drawn aside
    // and what is drawn into the window.
    auto draw = [&](float dt, bool show_last) {
        const eng::WindowSize ws = window->size();
        renderer.draw_aside(e.scene, ws.pixel_width, ws.pixel_height, dt, &poses);
        glFlush();
        if (show_last && !shown) swap();
        renderer.draw_window();
        glFlush();  // a software renderer's threads draw the 3D while the UI is set up
        ui.paint(e.scene, ws.width, ws.height, ws.pixel_width, ws.pixel_height);
    };
    e.render = [&] {
        draw(e.time.unscaled_delta, true);
        glFlush();  // start those threads on it now
        shown = false;
        if (e.scenes.name(e.scenes.current()) == "menu") menu_drawn = true;
    };
    // A picture shows the game as it stands when it is asked for, even in
    // the middle of a script's run of commands.
    eng::set_screenshot_taker([&](const std::string& file) {
        draw(0, false);
        int w = 0, h = 0;
        const std::vector<uint8_t> pixels = window->read_pixels(w, h);
        return eng::write_png(file, w, h, pixels);
    });

    // A script plays the same whatever the machine's speed: its frames are
    // always 1/60 s. A player gets the real time between frames.
    const bool fixed_frames = driver && !o.script.empty();
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    const auto started = last;
    long frames = 0;
    int shadow_frames = 0;  // of those in `times`
    while (!e.quitting()) {
        if (o.seconds >= 0 && e.time.real_time >= o.seconds) break;
        desktop.begin_frame(e.input);
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_MINIMIZED)
                e.set_app_paused(true);
            if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_RESTORED)
                e.set_app_paused(false);
            if (!desktop.handle(ev, e.input)) e.quit();
        }
        // The player's display settings hold from the frame they are stored.
        const Display wanted = read_display();
        desktop.look_speed = wanted.look_speed;
        desktop.invert_look = wanted.invert_look;
        eng::set_ui_scale(wanted.ui_scale);
        desktop.end_events(e.input);
        if (desktop.fullscreen_toggled)
            progress::write(keys::FullScreen, wanted.fullscreen ? 0 : 1);
        else if (wanted.fullscreen != window->fullscreen())
            window->toggle_fullscreen();
        if (o.replay.empty()) ui.pointer(e.scene, desktop.pointer);  // a replay plays alone
        if (e.quitting()) break;
        if (driver) {
            driver->before_frame(e);
            if (driver->finished()) break;
        }
        if (!e.physics_step.target<StepRecorder>())
            e.physics_step = StepRecorder{std::move(e.physics_step), &poses, &e.scene};

        const auto now = clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        const bool settled = std::chrono::duration<float>(now - started).count() > kSettle;
        if (settled) times.add(dt);
        pacer.set_vsync_period(window->vsync_period());
        const eng::DrawQuality q = pacer.frame(dt);
        renderer.set_shadows(wanted.shadows == 0 ? q.shadows : wanted.shadows == 1);
        if (settled && renderer.shadows()) ++shadow_frames;
        renderer.set_soft_shadows(q.soft_shadows);
        renderer.set_scale(q.scale);
        renderer.set_smooth(q.smooth);
        renderer.set_antialias(q.antialias);
        if (fixed_frames) dt = 1.0f / 60.0f;
        if (driver) dt = driver->frame_time().value_or(dt);
        dt = std::clamp(dt, 0.0f, 0.25f);
        ReplayRecorder::frame(e, dt);
        window->apply(e.cursor);
        poses.end_frame(e.time.delta, e.time.fixed_delta, e.max_fixed_steps);

        ++frames;
    }
    if (!shown) swap();
    if (!o.screenshot.empty()) eng::request_screenshot(o.screenshot);
    const double wall = std::chrono::duration<double>(clock::now() - started).count();
    if (wall > 0) {
        char line[256];
        std::snprintf(line, sizeof line, "window: %ld frames in %.1f s (%d fps", frames, wall,
                      int(frames / wall));
        std::string text = line;
        if (times.count() > 0) {
            std::snprintf(line, sizeof line,
                          "; after %.0f s, median frame %.1f ms, 95%% within %.1f ms, shadows "
                          "on in %d of %d frames",
                          double(kSettle), double(times.percentile_ms(0.5f)),
                          double(times.percentile_ms(0.95f)), shadow_frames, times.count());
            text += line;
        }
        text += "; 3D drawn at " + std::to_string(int(renderer.scale() * 100)) + "%" +
                (renderer.scale() < 1 && !renderer.smooth() ? " in blocks" : "") + ", shadows " +
                (!renderer.shadows()       ? "off"
                 : renderer.soft_shadows() ? "on"
                                           : "on, hard-edged") +
                ")";
        eng::log(text);
    }

    eng::set_screenshot_taker(nullptr);
    e.render = nullptr;
    return driver ? driver->exit_code() : 0;
}
