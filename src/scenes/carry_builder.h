// The dog's tether: the pick-up volume's component, the spring joint on the
// dog's body and the rope object with its line (a child of the dog, so each
// dog model carries its own). Call once per dog built by build_dog.
#pragma once

#include "engine/scene.h"

void build_tether(eng::Scene& s, eng::Object* dog, eng::Object* coinfx);
