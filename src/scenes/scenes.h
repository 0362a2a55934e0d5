// The game's scenes by build index: 0 start-up, 1 menu, 2 house, 3 joyland.
#pragma once

#include "engine/scene_manager.h"

void register_scenes(eng::SceneManager& scenes);
