/*
 * Runs the game frame by frame and lets code elsewhere reach the running engine. The constructor
 * adds the engine to a shared list and makes default services where the options bring none; the
 * free functions look up the newest engine on that list and go to its parts. Engine::frame then
 * drives those parts in a fixed order, from the clock to the scene loads. Nothing here locks, so
 * calls belong on one thread.
 */
#include "engine/engine.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cassert>
#include <thread>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/log.h"
#include "engine/ui/rect.h"
#include "engine/ui/screen.h"

extern char** environ;

namespace eng {

// Every live engine, oldest first; the newest is the one running. Engines
// may be replaced in any order (`e = make_engine()` builds the new one
// before the old one goes), so each leaves the list wherever it stands.
static std::vector<Engine*> g_engines;

Engine& Engine::current() {
    assert(!g_engines.empty() && "no engine is running");
    return *g_engines.back();
}

Time& time() { return Engine::current().time; }
void set_time_scale(float s) { Engine::current().time.scale = s < 0 ? 0 : s; }
Scene& scene() { return Engine::current().scene; }
SceneManager& scenes() { return Engine::current().scenes; }
Settings& settings() { return *Engine::current().settings; }
Input& input() { return Engine::current().input; }
Random& random() { return Engine::current().random; }
Audio& audio() { return *Engine::current().audio; }
Analytics& analytics() { return *Engine::current().analytics; }
Ads& ads() { return *Engine::current().ads; }
Notifications& notifications() { return Engine::current().notifications; }
Tweens& tweens() { return Engine::current().tweens; }
Cursor& cursor() { return Engine::current().cursor; }
Focus& focus() { return Engine::current().focus; }
WallClock& wall_clock() { return Engine::current().clock; }
void quit() { Engine::current().quit(); }
bool open_url(const std::string& url) { return Engine::current().open_url(url); }

static std::string in_dir(const std::string& dir, const char* file) {
    return dir.empty() ? "" : dir + "/" + file;
}

Engine::Engine(EngineOptions o) : headless(o.headless), data_dir(o.data_dir), random(o.seed) {
    // Listed before the services are made, so current() already finds this engine, but each
    // service pointer stays null until its own line below has run.
    g_engines.push_back(this);
    settings = std::make_unique<Settings>(o.settings ? std::move(o.settings) : memory_settings());
    audio = std::make_unique<Audio>(std::move(o.audio));
    analytics = o.analytics ? std::move(o.analytics)
                            : std::make_unique<LocalAnalytics>(in_dir(data_dir, "analytics.jsonl"));
    ads = o.ads ? std::move(o.ads) : std::make_unique<LocalAds>(in_dir(data_dir, "ads.jsonl"));
    physics = std::make_unique<PhysicsWorld>();
    physics_step = [this](float dt) { physics->step(dt); };
    scene.parent_changed.connect([this](Object* moved) { physics->parent_changed(moved); });
}

Engine::~Engine() {
    // Objects go while the physics world and the services still exist. If a newer engine has
    // replaced this one, current() already gives the newer one here.
    scene.clear(true);
    std::erase(g_engines, this);
}

void Engine::frame(float dt) {
    time.unscaled_delta = dt;
    time.delta = dt * time.scale;
    time.real_time += dt;
    time.time += time.delta;
    ++time.frame;
    ads->update(dt);
    // A full-screen ad pauses the app under it, as a phone's does.
    if (ads->showing() != ad_paused_) {
        // Flips only when the ad's state changes, so an ad that shows for many frames sends one
        // pause and, at its end, one resume.
        ad_paused_ = !ad_paused_;
        set_app_paused(ad_paused_);
    }
    // Shows what fell due; a tapped notification brings the game back.
    if (notifications.update()) set_app_paused(false);

    // Whole steps are taken and the rest carries over: with a fixed_delta of 0.02, a scaled frame
    // of 0.05 runs two steps and leaves 0.01.
    fixed_acc_ += time.delta;
    int steps = 0;
    while (fixed_acc_ >= time.fixed_delta && steps < max_fixed_steps) {
        fixed_acc_ -= time.fixed_delta;
        ++steps;
        // Fixed updates read the step's length as time.delta; the frame's own is worked out again
        // after the loop, with the scale as it then stands.
        time.delta = time.fixed_delta;
        scene.run_fixed_updates();
        if (physics_step) physics_step(time.fixed_delta);
    }
    // At the limit of 8 steps of 0.02, a backlog of 0.25 spends 0.16 and drops the other 0.09.
    if (steps == max_fixed_steps) fixed_acc_ = 0;  // never spiral behind
    time.delta = dt * time.scale;

    focus.update(scene, input);
    scene.run_starts();
    scene.run_updates();
    scene.run_routines();
    tweens.update(time.delta);
    sample_poses(scene);
    set_ui_room(ui_room(scene));  // before anything measures or draws the UI
    if (render) render();
    scene.flush_destroys();
    scenes.apply_pending(scene);
    input.end_frame();
}

void Engine::set_app_paused(bool paused) {
    if (paused) notifications.app_paused();
    scene.broadcast_app_pause(paused);
}

bool Engine::open_url(const std::string& url) {
    const bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    if (!web || url.find_first_of(" \t\r\n\"'`") != std::string::npos) {
        log("refused to open " + log_quote(url) +
            ": only plain http and https addresses are opened");
        return false;
    }
    opened_urls.push_back(url);
    log("open url " + url);
    if (headless) return true;
    // Straight to xdg-open, never through a shell.
    pid_t pid = 0;
    char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        log("could not start xdg-open for " + url);
        return false;
    }
    // Waiting reaps the child, and a thread of its own keeps that from holding up the frame. True
    // means xdg-open started, not that a page opened.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

}  // namespace eng
