// Marks a built scene's controls for the menu focus (engine/ui/focus.h) from
// assets/ui/focus.json: where each screen's focus starts, which control is a
// screen's way back, what the focus leaves alone (the level's play controls)
// and which keys the scene keeps for itself.
#pragma once

#include <string>

#include "engine/scene.h"

// `group` names the file's entry: "startup", "menu" or "level".
void mark_focus(eng::Scene& s, const std::string& group);
