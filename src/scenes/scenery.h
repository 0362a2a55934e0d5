// The places the levels are played in, built from simple shapes under
// `parent`: five rooms of the house and five corners of the amusement park.
// Each keeps the middle (within about 9 m of the origin) clear for play;
// walls and rides stand round the edge.
#pragma once

#include "engine/scene.h"

// 0 living room, 1 kitchen, 2 bedroom, 3 playroom, 4 garden; others wrap round.
eng::Object* add_house_room(eng::Scene& s, eng::Object* parent, int level);
// 0 entrance, 1 carousel, 2 big wheel, 3 games alley, 4 lake; others wrap round.
eng::Object* add_park(eng::Scene& s, eng::Object* parent, int level);
