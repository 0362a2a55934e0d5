// What stands in a level: its room, furniture and obstacles, and its
// breakables, from the level's data file.
#pragma once

#include "engine/scene.h"
#include "scenes/level_scene.h"

void build_level_content(eng::Scene& s, eng::Object* level, const LevelData& data);

// The coin a broken object throws out, and the sparkle of the attack
// volume: both inactive templates under `parent`.
eng::Object* build_coin_template(eng::Scene& s, eng::Object* parent);
eng::Object* build_coinfx_template(eng::Scene& s, eng::Object* parent);
