/*
 * Picks a scene from the saved chapter, then loads it in a routine that updates the bar once a
 * frame.
 */
#include "menu/loading_screen_async_script.h"

#include <algorithm>

#include "engine/scene_manager.h"
#include "progress/keys.h"

// The choice is made here because `on_start` passes `SceneIndex` to the routine.
void LoadingScreenAsyncScript::on_create() {
    const int ch = progress::read(keys::chapter);
    if (ch == 0) SceneIndex = 2;
    if (ch == 1) SceneIndex = 3;
}

float LoadingScreenAsyncScript::bar_fill(float progress) {
    // Progress 0.45 fills half the bar; anything above 0.9 is held at full.
    return std::clamp(progress / 0.9f, 0.0f, 1.0f);
}

void LoadingScreenAsyncScript::on_start() { start_routine(LoadAsynchronously(SceneIndex)); }

eng::Routine LoadingScreenAsyncScript::LoadAsynchronously(int sceneIndex) {
    // Real time, so a paused game (time scale 0) still gets its level.
    co_await eng::wait_real(1.0f);
    auto load = eng::scenes().load_async(sceneIndex);
    while (!load->done()) {
        if (fillImage) fillImage->set_fill_amount(bar_fill(load->progress()));
        co_await eng::next_frame();
    }
}
