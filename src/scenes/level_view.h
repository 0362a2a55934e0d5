// How a level is seen: the camera rig "CameraP" with its "Main Camera",
// following whichever of the level's dogs is out.
#pragma once

#include <vector>

#include "engine/ref.h"
#include "engine/scene.h"

eng::Object* build_level_camera(eng::Scene& s, const std::vector<eng::Ref<eng::Object>>& dogs);

// Lays out the HUD object `hud` (assets/ui/level_hud.json) and gives its
// controls their desktop keys: WASD or the arrows tilt the joystick, Space
// jumps, Shift runs while held, E grabs, F barks and Escape pauses. Each dog
// gets sparks that fly while the HUD's boost glow is on.
void dress_level_hud(eng::Object* hud, const std::vector<eng::Ref<eng::Object>>& dogs);
