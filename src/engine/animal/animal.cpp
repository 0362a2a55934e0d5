/*
 * Caps a joystick's input to an axis and drives an animal's body from it. Each fixed step looks
 * for ground, turns the object towards the stick, builds one velocity for grounded or airborne
 * movement, writes it to the body and then tells the animator. Without a capsule and a rigid body
 * in the world, the step does nothing.
 */
#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/animal/animal_controller.h"
#include "engine/animal/joystick.h"
#include "engine/object.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/time.h"

namespace eng {

// Only longer input is scaled down, so (3, 4) becomes (0.6, 0.8) and a zero vector is never
// divided. The knob follows the capped axis and stays within handle_range.
void Joystick::set_axis(Vec2 v) {
    const float len = glm::length(v);
    axis_ = len > 1 ? v / len : v;
    if (Object* knob = object() ? object()->child(0) : nullptr)
        knob->set_local_position(Vec3(axis_ * handle_range, 0));
}

void Joystick::drag(Vec2 offset) { set_axis(handle_range > 0 ? offset / handle_range : Vec2(0)); }

namespace {

float yaw_of(Quat q) {
    const Vec3 f = forward(q);
    return glm::degrees(std::atan2(f.x, f.z));
}

// Takes the shorter way round: from 170 to -170 is -340, plus 540 is 200, less 180 is a turn of
// 20. The 540 keeps fmod's input positive for angles within 180 either way.
float turn_towards(float from, float to, float max_step) {
    float d = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
    d = std::clamp(d, -max_step, max_step);
    return from + d;
}

}  // namespace

void AnimalController::on_fixed_update() {
    Object* o = object();
    RigidBody* body = o->get<RigidBody>();
    const CapsuleCollider* capsule = o->get<CapsuleCollider>();
    if (!body || !capsule || !body->in_world()) return;
    const float dt = delta_time();
    PhysicsWorld& world = physics();
    const Vec3 g = world.gravity();

    const float radius = capsule->radius;
    const Vec3 pos = o->position();
    const Vec3 feet = pos + capsule->center() - Vec3(0, capsule->height * 0.5f, 0);

    // On the ground: something walkable just below the feet.
    const float min_up = std::cos(glm::radians(max_slope));
    // Starts one radius up, so ground level with the feet or slightly above them is still hit.
    const auto ground =
        world.raycast(feet + Vec3(0, radius, 0), feet - Vec3(0, 0.12f, 0), ground_layers, o);
    grounded_ = ground && ground->normal.y >= min_up;

    const Vec2 stick = joystick ? joystick->axis() : Vec2(0);
    const float tilt = std::min(glm::length(stick), 1.0f);
    Vec3 dir(0);
    if (tilt > 0.05f) dir = glm::normalize(Vec3(stick.x, 0, stick.y));
    const float speed = tilt > 0.05f ? tilt * (running_ ? run_speed : walk_speed) : 0.0f;

    if (tilt > 0.05f) {
        const float yaw = turn_towards(yaw_of(o->rotation()),
                                       glm::degrees(std::atan2(dir.x, dir.z)), turn_speed * dt);
        o->set_rotation(euler({0, yaw, 0}));
    }

    Vec3 v = body->velocity();
    // Going up from a jump: the ground below does not hold the body yet.
    if (airborne_jump_ && v.y > 0.05f) grounded_ = false;
    const Vec3 want = dir * speed;
    if (grounded_) {
        airborne_jump_ = false;
        // Follow the ground's slope. Touching it, cancel the step's gravity so
        // the body neither sinks in nor creeps down a slope while standing;
        // a little above it (over a slope's brow), let gravity bring it down.
        const Vec3 n = ground->normal;
        // Removes the part of the movement that points into or out of the slope; restoring the
        // length afterwards makes uphill as fast as level ground.
        Vec3 along = want - n * glm::dot(want, n);
        if (glm::length(along) > 1e-4f) along = glm::normalize(along) * speed;
        const float gap = feet.y - ground->point.y;
        const float fall = std::min(v.y, 0.0f);
        v = along;
        // With g.y = -9.81 and dt = 0.02 the first case adds 0.196 upwards, just what the step's
        // gravity takes away.
        v.y = gap < 0.03f ? along.y - g.y * dt : std::min(along.y, fall);
        if (jump_) {
            v.y = jump_speed;
            airborne_jump_ = true;
        }
        // A step ahead: lift the body onto it if it is low enough and free above.
        if (speed > 0 && !jump_) {
            const Vec3 ahead = feet + dir * (radius + 0.08f);
            const Vec3 top = ahead + Vec3(0, step_height + 0.05f, 0);
            const auto wall = world.raycast(feet + Vec3(0, step_height + 0.05f, 0),
                                            top + dir * 0.02f, ground_layers, o);
            // Looks down from step height to just below the feet: with step_height 0.3, a tread
            // 0.25 up lifts the body by 0.26, one 0.32 up is left alone.
            const auto tread = world.raycast(top, ahead - Vec3(0, 0.05f, 0), ground_layers, o);
            if (!wall && tread && tread->normal.y >= min_up) {
                const float rise = tread->point.y - feet.y;
                if (rise > 0.02f && rise <= step_height)
                    o->set_position(pos + Vec3(0, rise + 0.01f, 0));
            }
        }
    } else {
        v.x = want.x;
        v.z = want.z;
    }
    // Cleared in the air as well, so a press while airborne is not saved for the landing.
    jump_ = false;
    body->set_velocity(v);

    if (Animator* anim = o->get<Animator>()) {
        anim->set_float("speed", speed <= 0 ? 0.0f : running_ ? 2.0f : 1.0f);
        anim->set_float("ground_speed", glm::length(Vec2(v.x, v.z)));
        anim->set_bool("walk", speed > 0);
        anim->set_bool("run", running_ && speed > 0);
        anim->set_bool("grounded", grounded_);
        // Also true after walking off an edge, without a jump.
        anim->set_bool("jump", airborne_jump_ || !grounded_);
    }
}

}  // namespace eng
