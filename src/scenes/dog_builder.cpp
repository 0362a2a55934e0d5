/*
 * Assembles a dog as a tree of objects: a capsule root with its physics, controller and animation,
 * then children for the contact shell, the effects, the visible model and two trigger boxes. The
 * front is +z and the ground is at the root's y = 0. build_dog leaves the level's shared objects
 * unset; wire_dogs hands them over afterwards, so gh.Dog and gh.joystick must be filled before it
 * runs.
 */
#include "scenes/dog_builder.h"

#include "engine/anim/animator.h"
#include "engine/animal/animal_controller.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "level/attack_trigger.h"
#include "level/dog_animation.h"
#include "level/gameplay_handler.h"
#include "level/model_clearance.h"
#include "scenes/models.h"

using eng::Vec3;
using eng::Vec4;

namespace {

constexpr float kRadius = 0.32f;
constexpr float kHeight = 0.9f;

eng::MeshRenderer* part(eng::Scene& s, eng::Object* parent, const char* name, eng::MeshPtr mesh,
                        Vec3 at, Vec4 color) {
    eng::Object* o = s.create(name, parent);
    o->set_local_position(at);
    auto* r = o->add<eng::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->color = color;
    return r;
}

}  // namespace

void build_dog_model(eng::Scene& s, eng::Object* model, int breed) {
    add_dog_model(s, model, breed);
}

eng::Object* build_dog(eng::Scene& s, eng::Object* parent, const std::string& name, int breed) {
    eng::Object* dog = s.create(name, parent);
    dog->tag = "Animal";
    // Nothing below turns the dog on again; whoever puts it into play has to activate it.
    dog->set_active(false);
    auto* body = dog->add<eng::RigidBody>();
    body->set_mass(20);
    // Contacts may push the capsule but not tip it over, and without friction it slides along
    // walls instead of catching on them.
    body->set_freeze_rotation(true);
    body->set_friction(0);
    body->set_collision_detection(eng::CollisionDetection::Continuous);
    auto* capsule = dog->add<eng::CapsuleCollider>();
    capsule->radius = kRadius;
    capsule->height = kHeight;
    capsule->set_center({0, kHeight / 2, 0});
    dog->add<eng::AnimalController>();
    dog->add<eng::Animator>()->use_clips(rig_clips("dog"));
    dog->add<Dog_animation>();

    // A shade larger than the body, so it meets what the body runs into.
    eng::Object* player = s.create("PlayerCollider", dog);
    player->tag = "Player";
    auto* shell = player->add<eng::CapsuleCollider>();
    shell->radius = kRadius + 0.04f;
    shell->height = kHeight + 0.04f;
    // Raised by half the extra height, so both capsules start at y = 0 and the shell gains its
    // 0.04 at the top.
    shell->set_center({0, kHeight / 2 + 0.02f, 0});
    // Creation order sets the child index: the hit effect must stay child 0 and the eat effect
    // child 1.
    eng::Object* hit_fx = s.create("HitEffect", player);
    part(s, hit_fx, "Stars", eng::sphere_mesh(0.08f, 4, 6), {0, 1.05f, 0}, {1, 0.9f, 0.2f, 1});
    add_effect(s, hit_fx, "Sparks", hit_effect())->set_local_position({0, 0.8f, 0.3f});
    hit_fx->set_active(false);
    eng::Object* eat_fx = s.create("EatEffect", player);
    part(s, eat_fx, "Glow", eng::sphere_mesh(0.12f, 4, 6), {0, 1.0f, 0.3f}, {0.3f, 1, 0.4f, 0.7f});
    add_effect(s, eat_fx, "Crumbs", eat_effect())->set_local_position({0, 0.5f, 0.5f});
    eat_fx->set_active(false);

    eng::Object* model = s.create("Model", dog);
    build_dog_model(s, model, breed);
    dog->add<ModelClearance>()->model = model;

    eng::Object* attack = s.create("AttackTrigger", dog);
    auto* volume = attack->add<eng::BoxCollider>();
    volume->size = {0.7f, 0.6f, 0.5f};
    // Reaches from z = 0.27, just inside the body's front, to 0.77.
    volume->set_center({0, 0.4f, kRadius + 0.2f});
    volume->set_trigger(true);
    attack->add<Attack_Trigger>();

    eng::Object* pickup = s.create("PickupTrigger", dog);
    auto* grab = pickup->add<eng::BoxCollider>();
    grab->size = {0.9f, 0.8f, 0.9f};
    // Starts at the body's front, z = 0.32, and ends at 1.22, so it reaches further than the
    // attack box.
    grab->set_center({0, 0.4f, kRadius + 0.45f});
    grab->set_trigger(true);
    eng::Object* anchor = s.create("TetherAnchor", dog);
    anchor->set_local_position({0, 0.6f, 0.5f});
    return dog;
}

// Empty slots are skipped. With no joystick the controllers are given null, replacing whatever
// they held.
void wire_dogs(Gameplay_Handler& gh, eng::Object* coinfx) {
    auto* stick = gh.joystick ? gh.joystick->get<eng::Joystick>() : nullptr;
    for (auto& d : gh.Dog) {
        if (!d) continue;
        if (auto* c = d->get<eng::AnimalController>()) c->joystick = stick;
        if (eng::Object* a = d->find("AttackTrigger"))
            if (auto* t = a->get<Attack_Trigger>()) t->coinfx = coinfx;
    }
}
