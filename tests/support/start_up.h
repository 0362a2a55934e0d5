// Launching the game as a player does: the start-up scene, the ad consent
// question on a first run (answered "no"), then the menu.
#pragma once

#include "engine/engine.h"
#include "services/ads_startup.h"
#include "support/test_support.h"

inline void play_to_menu(eng::Engine& e) {
    e.scenes.load_now(e.scene, 0);
    run_frames(e, 2);
    for (AdsStartup* a : e.scene.find_all<AdsStartup>()) a->Answer(false);
    run_frames(e, 30);
}
