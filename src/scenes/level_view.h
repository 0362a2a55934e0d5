// How a level is seen: the camera rig "CameraP" with its "Main Camera",
// following whichever of the level's dogs is out.
#pragma once

#include <vector>

#include "engine/ref.h"
#include "engine/scene.h"

eng::Object* build_level_camera(eng::Scene& s, const std::vector<eng::Ref<eng::Object>>& dogs);
