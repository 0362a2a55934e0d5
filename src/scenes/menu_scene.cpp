#include "scenes/menu_scene.h"

#include "scenes/common.h"

void build_menu_scene(eng::Scene& s) {
    build_sound_manager(s);
    eng::Object* canvas = s.create("MenuCanvas");
    make_label(s, canvas, "Title", "Pawmont Simulator");
}
