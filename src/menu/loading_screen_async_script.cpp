#include "menu/loading_screen_async_script.h"

#include <algorithm>

#include "engine/scene_manager.h"
#include "progress/keys.h"

void LoadingScreenAsyncScript::on_create() {
    const int ch = progress::read(keys::chapter);
    if (ch == 0) SceneIndex = 2;
    if (ch == 1) SceneIndex = 3;
}

void LoadingScreenAsyncScript::on_start() { start_routine(LoadAsynchronously(SceneIndex)); }

eng::Routine LoadingScreenAsyncScript::LoadAsynchronously(int sceneIndex) {
    // Real time, so a paused game (time scale 0) still gets its level.
    co_await eng::wait_real(1.0f);
    auto load = eng::scenes().load_async(sceneIndex);
    while (!load->done()) {
        // Loading proper reports 0 to 0.9; the bar is full once it is over.
        if (fillImage) fillImage->set_fill_amount(std::clamp(load->progress() / 0.9f, 0.0f, 1.0f));
        co_await eng::next_frame();
    }
}
