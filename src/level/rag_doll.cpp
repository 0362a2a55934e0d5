#include "level/rag_doll.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/anim/clip_player.h"
#include "engine/object.h"
#include "engine/physics/colliders.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigid_body.h"
#include "engine/random.h"
#include "engine/time.h"

void RagDoll::on_start() { time = eng::random().range(1.0f, 4.0f); }

void RagDoll::on_update() {
    counter += eng::delta_time();
    if (counter <= time) return;
    eng::Animator* anim = object()->get<eng::Animator>();
    if (!anim || !anim->enabled()) return;
    anim->set_enabled(false);
    // The body slumps rather than freezing mid-gesture. Carried, it kicks on
    // the rope; set down again, its animator comes back and goes off here anew.
    if (auto* slump = object()->get<eng::ClipPlayer>()) slump->play("limp");
}

void RagDoll::on_collision_begin(const eng::Collision& c) {
    eng::RigidBody* body = object()->get<eng::RigidBody>();
    // Only one standing on its feet is knocked over: one that lies, or hangs
    // from a rope (picked up, its body turns freely), is not.
    if (knocked_ || !body || body->kinematic() || !body->freeze_rotation()) return;
    const eng::Vec3 hit(c.relative_velocity.x, 0, c.relative_velocity.z);
    if (glm::length(hit) < kKnockSpeed) return;
    knocked_ = true;
    start_routine(fall(glm::normalize(hit)));
}

eng::Routine RagDoll::fall(eng::Vec3 away) {
    eng::Object* o = object();
    eng::RigidBody* body = o->get<eng::RigidBody>();
    // Its body stands on a weighted foot, as a standing body should: the
    // fall and the getting up are played here, with the body kinematic
    // meanwhile, an obstacle where it lies.
    body->set_kinematic(true);
    const auto* capsule = o->get<eng::CapsuleCollider>();
    const eng::Quat standing = o->rotation();
    const eng::Quat lying =
        glm::angleAxis(glm::radians(90.0f), glm::normalize(glm::cross(eng::Vec3(0, 1, 0), away))) *
        standing;
    // Turned about its feet (its origin), lifted onto its side as it goes.
    const eng::Vec3 feet = o->position();
    const eng::Vec3 down = feet + eng::Vec3(0, capsule ? capsule->radius : 0, 0);
    // Down quicker as it goes, a moment on the ground, up smoothly; unless
    // it is picked up meanwhile (its body then no longer kinematic), when
    // whoever sets it down stands it up.
    const float length = kFall + kDownFor + kGetUp;
    for (float t = 0; t < length && body->kinematic(); t += eng::delta_time()) {
        float k = 1;  // 0 standing, 1 lying
        if (t < kFall) {
            k = (t / kFall) * (t / kFall);
        } else if (t > kFall + kDownFor) {
            const float u = 1 - (t - kFall - kDownFor) / kGetUp;
            k = u * u * (3 - 2 * u);
        }
        o->set_rotation(glm::slerp(standing, lying, k));
        o->set_position(glm::mix(feet, down, k));
        co_await eng::next_frame();
    }
    knocked_ = false;
    if (!body->kinematic()) co_return;
    o->set_rotation(standing);
    o->set_position(feet);
    body->set_kinematic(false);
    body->set_velocity(eng::Vec3(0));
    body->set_angular_velocity(eng::Vec3(0));
}
