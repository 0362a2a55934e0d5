// What a component is told when its collider starts touching a solid one.
#pragma once

#include "engine/math.h"

namespace eng {

class Collider;
class Object;

struct Collision {
    Collider* collider = nullptr;  // the other collider
    // The other side's velocity minus our own, as they were just before the
    // step in which they met (the solver has not yet taken the impact out).
    Vec3 relative_velocity{0};
    Vec3 point{0};   // a contact point, in world space
    Vec3 normal{0};  // from the other collider towards ours

    Object* object() const;
};

}  // namespace eng
