// Dressing for a level's room, built from simple shapes under `parent`: only
// what the dog cannot reach or bump into, so the level's play stays as its
// data makes it. Every room gets ground all round; a house room gets a rug
// and a garden with trees and a fence outside its walls; a park corner gets
// a paved plaza and, beyond its fence, a big wheel, a carousel, stalls, an
// entrance arch, balloons, lamps and pines. `size` is the room's floor (x by
// z, centred on the origin); the outside turns with `level`.
#pragma once

#include "engine/math.h"
#include "engine/scene.h"

eng::Object* add_room_dressing(eng::Scene& s, eng::Object* parent, bool park, int level,
                               eng::Vec2 size);
