// Scene 1: the menu with all its panels.
#pragma once

#include "engine/scene.h"

void build_menu_scene(eng::Scene& s);
