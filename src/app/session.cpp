/*
 * Builds the engine and holds the pieces a frame loop strings together in order: drive, then
 * frame_length, then step. run_headless is such a loop without a window. A null driver is valid
 * throughout: it never ends the loop, leaves the frame length to the caller and gives exit status
 * 0.
 */
#include "app/session.h"

#include "app/driver.h"
#include "app/replay_recorder.h"
#include "progress/save_check.h"
#include "scenes/assets.h"
#include "scenes/scenes.h"
#include "services/mediation_settings.h"

std::unique_ptr<eng::Engine> make_game_engine(const std::string& data_dir, bool headless,
                                              unsigned long long seed,
                                              std::unique_ptr<eng::SettingsBackend> settings) {
    eng::EngineOptions eo;
    eo.headless = headless;
    eo.data_dir = data_dir;
    eo.seed = seed;
    eo.settings = std::move(settings);
    if (!headless) eo.audio = eng::open_openal_device();
    auto e = std::make_unique<eng::Engine>(std::move(eo));
    check_saved_values(*e->settings);
    MediationSettings::load(asset_path("config/ads.json"));
    register_scenes(e->scenes);
    return e;
}

bool drive(eng::Engine& e, Driver* driver) {
    if (!driver) return true;
    driver->before_frame(e);
    return !driver->finished();
}

float frame_length(const Driver* driver, float own) {
    return driver ? driver->frame_time().value_or(own) : own;
}

void step(eng::Engine& e, float dt) { ReplayRecorder::frame(e, dt); }

int run_headless(eng::Engine& e, Driver* driver, const LoopOptions& o) {
    while (!e.quitting()) {
        // Checked before the frame runs, so a limit of 0 ends the loop without a frame, while a
        // negative one is never compared.
        if (o.seconds >= 0 && e.time.real_time >= o.seconds) break;
        if (!drive(e, driver)) break;
        step(e, frame_length(driver, 1.0f / 60.0f));
    }
    return driver ? driver->exit_code() : 0;
}
