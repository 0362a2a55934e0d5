// Scene 0: starts the advertising service, then loads the menu.
#pragma once

#include "engine/scene.h"

void build_startup_scene(eng::Scene& s);
