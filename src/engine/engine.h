// The engine: owns the clock, the scene, settings, audio, input and the
// outside services, and runs frames.
//
// One frame:
//   input          (fed by the window, a script or a bot before frame())
//   fixed steps    fixed updates, then physics and its contacts, per step
//   focus          the menu keys move or press the focused control
//   update         first-run calls, then every component's on_update
//   routines       coroutines and scheduled calls that are due
//   tweens         every playing tween, by the scaled frame time
//   poses          every animator poses its model's parts
//   render
//   destroys       deferred destroys and scene loads
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/clock.h"
#include "engine/cursor.h"
#include "engine/input.h"
#include "engine/physics/physics_world.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/services/ads.h"
#include "engine/services/analytics.h"
#include "engine/services/notifications.h"
#include "engine/settings.h"
#include "engine/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/focus.h"

namespace eng {

struct EngineOptions {
    bool headless = true;
    std::string data_dir;  // where logs live; empty keeps them in memory
    uint64_t seed = 1;
    std::unique_ptr<SettingsBackend> settings;  // default: in memory
    std::unique_ptr<AudioDevice> audio;         // default: recording
    std::unique_ptr<Analytics> analytics;       // default: LocalAnalytics in data_dir
    std::unique_ptr<Ads> ads;                   // default: LocalAds in data_dir
};

class Engine {
  public:
    explicit Engine(EngineOptions opts = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    static Engine& current();

    void frame(float real_dt);
    // Tells every component that the application was paused or resumed.
    void set_app_paused(bool paused);

    void quit() { quit_ = true; }
    bool quitting() const { return quit_; }
    // Opens an http or https address in the desktop's browser; anything else is refused.
    bool open_url(const std::string& url);

    bool headless;
    std::string data_dir;
    Time time;
    WallClock clock;
    Random random;
    Input input;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<Audio> audio;
    std::unique_ptr<Analytics> analytics;
    std::unique_ptr<Ads> ads;
    // Stepped by physics_step; its bodies and colliders leave it with their
    // objects, so a scene load clears it with the scene.
    std::unique_ptr<PhysicsWorld> physics;
    SceneManager scenes;
    Scene scene;
    Tweens tweens;
    Cursor cursor;
    Focus focus;  // the keys' and the pad's way round the menus
    Notifications notifications{clock, data_dir};

    // Subsystems that hook into the frame (physics, the window's renderer).
    std::function<void(float)> physics_step;
    std::function<void()> render;
    std::vector<std::string> opened_urls;
    int max_fixed_steps = 8;
    // Scaled time not yet taken by a fixed step; with `time`, what decides
    // when the next steps come.
    double fixed_accumulator() const { return fixed_acc_; }
    void set_fixed_accumulator(double a) { fixed_acc_ = a; }

  private:
    double fixed_acc_ = 0;
    bool quit_ = false;
    bool ad_paused_ = false;
};

void quit();
bool open_url(const std::string& url);

}  // namespace eng
