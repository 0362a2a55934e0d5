// The level's on-screen HUD: score, health bar, objectives, popup lines,
// controls and the pause, complete and failed panels. Wires them into the
// level controller.
#pragma once

#include "engine/scene.h"

class Gameplay_Handler;

void build_level_hud(eng::Scene& s, Gameplay_Handler& gh);
