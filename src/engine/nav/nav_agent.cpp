/*
 * Walks the object in a straight line over the ground plane, with no path search.
 * set_destination() clamps the goal to the area, and on_update() takes a step, pulls it back
 * inside the area and turns the object. Reaching the goal or being blocked clears
 * has_destination_, which makes arrived() true and so lets AiController choose again.
 */
#include "engine/nav/nav_agent.h"

#include <algorithm>
#include <cmath>

#include "engine/nav/nav_area.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/time.h"

namespace eng {

namespace {

float ground_distance(Vec3 a, Vec3 b) { return glm::distance(Vec2(a.x, a.z), Vec2(b.x, b.z)); }

float yaw_of(Quat q) {
    const Vec3 f = forward(q);
    return glm::degrees(std::atan2(f.x, f.z));
}

}  // namespace

NavArea* NavAgent::nav_area() const {
    if (NavArea* a = area.get(); a && a->active_and_enabled()) return a;
    // The cached area serves until it is gone or inactive. Finding none is not remembered, so a
    // scene without an area is searched on each call.
    if (NavArea* a = found_.get(); a && a->active_and_enabled()) return a;
    NavArea* a = object()->scene() ? find_nav_area(*object()->scene()) : nullptr;
    found_ = a;
    return a;
}

void NavAgent::set_destination(Vec3 world) {
    NavArea* a = nav_area();
    destination_ = a ? a->nearest(world) : world;
    has_destination_ = true;
}

bool NavAgent::arrived() const {
    return !has_destination_ ||
           ground_distance(object()->position(), destination_) <= stopping_distance;
}

void NavAgent::on_enable() {
    // Dropped somewhere off the ground (carried, knocked away): back onto it.
    if (NavArea* a = nav_area(); a && !a->contains(object()->position()))
        object()->set_position(a->nearest(object()->position()));
}

void NavAgent::on_update() {
    if (!has_destination_) return;
    const Vec3 pos = object()->position();
    Vec3 to = destination_ - pos;
    to.y = 0;
    const float dist = glm::length(to);
    if (dist <= stopping_distance) {
        has_destination_ = false;
        return;
    }
    const Vec3 dir = to / dist;
    // Capped at dist so a step can't overshoot: with 0.12 left, a step of 0.15 moves 0.12.
    Vec3 next = pos + dir * std::min(speed * delta_time(), dist);
    if (NavArea* a = nav_area(); a && !a->contains(next)) next = a->nearest(next);
    // A stopped clock also gives no movement, and must not be taken for a wall.
    if (ground_distance(next, pos) < 1e-5f && delta_time() > 0) {
        has_destination_ = false;  // walled in: let the brain choose again
        return;
    }
    object()->set_position(next);

    const float want = glm::degrees(std::atan2(dir.x, dir.z));
    // Takes the shorter way round: from -170 to 170 is a difference of 340, which becomes -20.
    float turn = std::remainder(want - yaw_of(object()->rotation()), 360.0f);
    const float most = turn_speed * delta_time();
    turn = std::clamp(turn, -most, most);
    object()->set_rotation(euler({0, yaw_of(object()->rotation()) + turn, 0}));
}

}  // namespace eng
