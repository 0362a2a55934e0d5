// Breakable things, made procedurally: each kind's intact mesh with its
// hidden pre-cut pieces, so that breaking looks like breaking (a Rubik cube
// falls into cubies, a box into planks, a pumpkin into wedges).
#pragma once

#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/scene.h"

// The kinds that have a model, by their scoring name ("plant", "Rubik Cube", ...).
const std::vector<std::string>& breakable_model_names();
bool has_breakable_model(const std::string& kind);

// A breakable standing at `position` (its bottom centre), turned by `yaw`:
// tagged "breakable", with its score and its pieces under "Pieces".
eng::Object* build_breakable(eng::Scene& s, eng::Object* parent, const std::string& kind,
                             eng::Vec3 position, float yaw, int score);
