// Scene 1: the menu with all its panels, laid out in assets/menu/menu.json:
// main menu, mode and chapter choice, a level selection per chapter, the dog
// and owner shops, the loading screen, the cross-promotion panel and the quit
// dialog. The shops' entries come from shop_data.h.
#pragma once

#include "engine/scene.h"

void build_menu_scene(eng::Scene& s);
