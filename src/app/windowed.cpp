#include "app/windowed.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "app/driver.h"
#include "app/session.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/platform/desktop_input.h"
#include "engine/platform/window.h"
#include "engine/render/frame_pacer.h"
#include "engine/render/frame_times.h"
#include "engine/render/gl_program.h"
#include "engine/render/grade_pass.h"
#include "engine/render/pose_history.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"
#include "engine/render/ui_painter.h"
#include "engine/ui/rect.h"
#include "engine/ui/screen.h"
#include "progress/display.h"
#include "progress/keys.h"
#include "scenes/photo_mode.h"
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

namespace {

// One run of the window loop: the window, what draws into it, and the
// counts the exit line reports.
class WindowLoop {
  public:
    WindowLoop(eng::Engine& e, std::unique_ptr<eng::Window> window, const LoopOptions& o)
        : e_(e), o_(o), window_(std::move(window)), ui_(window_->sdl()) {
        if (o_.photos) photo_ = std::make_unique<PhotoMode>();
        eng::release_shader_compiler();  // every program is made
    }
    int run(Driver* driver);

  private:
    void show();
    void draw(float dt, bool show_last);
    void install_display();
    bool events(Display& wanted);
    float pace(const Display& wanted);
    void report() const;

    using clock = std::chrono::steady_clock;
    eng::Engine& e_;
    const LoopOptions& o_;
    std::unique_ptr<eng::Window> window_;
    eng::Renderer renderer_;
    eng::GradePass grade_;
    std::unique_ptr<PhotoMode> photo_;  // while on, it has the frames and the game stands still
    eng::UiPainter ui_;
    eng::PoseHistory poses_;
    eng::FramePacer pacer_;
    eng::FrameTimes times_;  // after the first seconds: shaders compile, the pacer settles
    eng::DesktopInput desktop_;
    // The last frame is shown only when the next one is about to go into the
    // window: a software renderer finishes its pixels on other threads, and
    // meanwhile this thread runs the next frame's game update and draws
    // what lies aside (the shadow map, the 3D picture) instead of waiting.
    bool last_shown_ = true;
    // The moment the menu is first on screen, on the steady clock that a
    // launcher reads too, so it can time the launch from its own spawn.
    bool menu_drawn_ = false, menu_logged_ = false;
    clock::time_point started_ = clock::now(), last_ = started_;
    long frames_ = 0;
    int shadow_frames_ = 0;     // of those in `times_`
    int full_size_frames_ = 0;  // of those, with the 3D drawn at the window's size
};

void WindowLoop::show() {
    window_->swap();
    last_shown_ = true;
    if (menu_drawn_ && !menu_logged_) {
        menu_logged_ = true;
        const auto at = clock::now().time_since_epoch();
        char line[128];
        std::snprintf(line, sizeof line, "window: menu first shown at %.3f ms steady clock",
                      std::chrono::duration<double, std::milli>(at).count());
        eng::log(line);
    }
}

// `dt` moves the particles: a picture taken between frames passes 0.
// With `show_last`, the last frame goes out between what is drawn aside
// and what is drawn into the window.
void WindowLoop::draw(float dt, bool show_last) {
    const eng::WindowSize ws = window_->size();
    const bool photo = photo_ && photo_->on();
    renderer_.draw_aside(e_.scene, ws.pixel_width, ws.pixel_height, photo ? 0 : dt, &poses_);
    glFlush();
    if (show_last && !last_shown_) show();
    renderer_.draw_window();
    if (photo) {
        // The photo is the picture with its look, before the controls go over it.
        grade_.apply(photo_->look(), ws.pixel_width, ws.pixel_height);
        if (photo_->photo_due()) {
            int w = 0, h = 0;
            const std::vector<uint8_t> pixels = window_->read_pixels(w, h);
            photo_->take(e_, w, h, pixels);
        }
        eng::set_ui_room(eng::ui_room(photo_->overlay()));
        ui_.paint(photo_->overlay(), ws.width, ws.height, ws.pixel_width, ws.pixel_height);
        eng::set_ui_room(eng::ui_room(e_.scene));  // the game's UI is laid out for its own
        return;
    }
    glFlush();  // a software renderer's threads draw the 3D while the UI is set up
    ui_.paint(e_.scene, ws.width, ws.height, ws.pixel_width, ws.pixel_height);
}

void WindowLoop::install_display() {
    e_.render = [this] {
        draw(e_.time.unscaled_delta, true);
        glFlush();  // start those threads on it now
        last_shown_ = false;
        if (e_.scenes.name(e_.scenes.current()) == "menu") menu_drawn_ = true;
    };
    // A picture shows the game as it stands when it is asked for, even in
    // the middle of a script's run of commands.
    eng::set_screenshot_taker([this](const std::string& file) {
        draw(0, false);
        int w = 0, h = 0;
        const std::vector<uint8_t> pixels = window_->read_pixels(w, h);
        return eng::write_png(file, w, h, pixels);
    });
}

// The window's events and the player's display settings; false once the
// game quits.
bool WindowLoop::events(Display& wanted) {
    desktop_.begin_frame(e_.input);
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_MINIMIZED)
            e_.set_app_paused(true);
        if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_RESTORED)
            e_.set_app_paused(false);
        if (!desktop_.handle(ev, e_.input)) e_.quit();
    }
    // The player's display settings hold from the frame they are stored.
    wanted = read_display();
    desktop_.look_speed = wanted.look_speed;
    desktop_.invert_look = wanted.invert_look;
    eng::set_ui_scale(wanted.ui_scale);
    desktop_.end_events(e_.input);
    if (desktop_.fullscreen_toggled)
        progress::write(keys::FullScreen, wanted.fullscreen ? 0 : 1);
    else if (wanted.fullscreen != window_->fullscreen())
        window_->toggle_fullscreen();
    // In photo mode the HUD is away, and so is what the mouse could press on it.
    if (o_.pointer && !(photo_ && photo_->on())) ui_.pointer(e_.scene, desktop_.pointer);
    return !e_.quitting();
}

// The real time since the last frame, and the drawing quality it allows.
float WindowLoop::pace(const Display& wanted) {
    const auto now = clock::now();
    const float dt = std::chrono::duration<float>(now - last_).count();
    last_ = now;
    const bool settled = std::chrono::duration<float>(now - started_).count() > kSettle;
    if (settled) times_.add(dt);
    pacer_.set_vsync_period(window_->vsync_period());
    const eng::DrawQuality q = pacer_.frame(dt);
    renderer_.set_shadows(wanted.shadows == 0 ? q.shadows : wanted.shadows == 1);
    if (settled && renderer_.shadows()) ++shadow_frames_;
    renderer_.set_soft_shadows(q.soft_shadows);
    renderer_.set_scale(q.scale);
    if (settled && renderer_.scale() == 1) ++full_size_frames_;
    renderer_.set_smooth(q.smooth);
    renderer_.set_antialias(q.antialias);
    return dt;
}

void WindowLoop::report() const {
    const double wall = std::chrono::duration<double>(clock::now() - started_).count();
    if (wall <= 0) return;
    char line[256];
    std::snprintf(line, sizeof line, "window: %ld frames in %.1f s (%d fps", frames_, wall,
                  int(frames_ / wall));
    std::string text = line;
    if (times_.count() > 0) {
        std::snprintf(line, sizeof line,
                      "; after %.0f s, median frame %.1f ms, 95%% within %.1f ms, shadows "
                      "on in %d of %d frames, full size in %d",
                      double(kSettle), double(times_.percentile_ms(0.5f)),
                      double(times_.percentile_ms(0.95f)), shadow_frames_, times_.count(),
                      full_size_frames_);
        text += line;
    }
    text += "; 3D drawn at " + std::to_string(int(renderer_.scale() * 100)) + "%" +
            (renderer_.scale() < 1 && !renderer_.smooth() ? " in blocks" : "") + ", shadows " +
            (!renderer_.shadows()       ? "off"
             : renderer_.soft_shadows() ? "on"
                                        : "on, hard-edged") +
            ")";
    eng::log(text);
}

int WindowLoop::run(Driver* driver) {
    install_display();
    started_ = last_ = clock::now();
    while (!e_.quitting()) {
        if (o_.seconds >= 0 && e_.time.real_time >= o_.seconds) break;
        Display wanted;
        if (!events(wanted) || !drive(e_, driver)) break;
        if (!e_.physics_step.target<StepRecorder>())
            e_.physics_step = StepRecorder{std::move(e_.physics_step), &poses_, &e_.scene};
        float dt = pace(wanted);
        if (o_.fixed_frames) dt = 1.0f / 60.0f;
        if (photo_ && photo_->frame(e_, dt)) {
            // The game's frame does not run: nothing moves, nothing is recorded.
            draw(0, true);
            glFlush();
            last_shown_ = false;
            window_->apply(e_.cursor);
            ++frames_;
            continue;
        }
        step(e_, std::clamp(frame_length(driver, dt), 0.0f, 0.25f));
        window_->apply(e_.cursor);
        poses_.end_frame(e_.time.delta, e_.time.fixed_delta, e_.max_fixed_steps);
        ++frames_;
    }
    if (!last_shown_) show();
    if (!o_.screenshot.empty()) eng::request_screenshot(o_.screenshot);
    report();
    eng::set_screenshot_taker(nullptr);
    e_.render = nullptr;
    return driver ? driver->exit_code() : 0;
}

}  // namespace

int run_windowed(eng::Engine& e, Driver* driver, const LoopOptions& o) {
    std::string error;
    auto window = eng::Window::open("Pawmont Simulator", o.width, o.height, error);
    if (!window) {
        std::cerr << "pawmont: " << error << kDemo;
        return 1;
    }
    load_sprite_looks();
    return WindowLoop(e, std::move(window), o).run(driver);
}
