// The walkable ground of a level: a union of flat rectangles, in the x and z
// of the world, offset by the area object's position. Navigation agents walk
// inside it and never step off it.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace eng {

class Random;
class Scene;

class NavArea : public ComponentOf<NavArea> {
  public:
    struct Rect {
        Vec2 min{0}, max{0};  // x and z, relative to the area object
    };
    std::vector<Rect> rects;

    bool contains(Vec3 world) const;
    // The walkable point nearest to `world` (its own x and z when inside).
    // The height is left as it was.
    Vec3 nearest(Vec3 world) const;
    // A walkable point, every bit of ground equally likely; `near` and
    // `radius` (> 0) keep it within that distance when the ground allows.
    Vec3 random_point(Random& rng, Vec3 near, float radius = 0) const;
};

// The first active, enabled area of the scene, or null.
NavArea* find_nav_area(const Scene& s);

}  // namespace eng
