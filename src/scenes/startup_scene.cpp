#include "scenes/startup_scene.h"

#include "scenes/common.h"
#include "services/ads_startup.h"

void build_startup_scene(eng::Scene& s) {
    build_sound_manager(s);
    s.create("AdsStartup")->add<AdsStartup>();
}
