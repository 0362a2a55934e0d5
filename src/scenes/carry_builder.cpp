/*
 * Wires up carrying by looking up two parts of the dog by name, building a joint and a
 * switched-off rope around them, and handing both to the pick-up trigger.
 */
#include "scenes/carry_builder.h"

#include "engine/log.h"
#include "engine/physics/spring_joint.h"
#include "engine/render/line.h"
#include "level/pickup_trigger.h"
#include "level/rope_controller_simple.h"

void build_tether(eng::Scene& s, eng::Object* dog, eng::Object* coinfx) {
    eng::Object* volume = dog->find("PickupTrigger");
    eng::Object* anchor = dog->find("TetherAnchor");
    // Checked before anything is added, so a dog lacking either part is left unchanged.
    if (!volume || !anchor) {
        eng::log("tether: " + dog->path() + " has no PickupTrigger or TetherAnchor; no carrying");
        return;
    }
    // The joint sits on the dog's body, at the anchor's place on it.
    auto* joint = dog->add<eng::SpringJoint>();
    joint->anchor = anchor->local_position();

    eng::Object* tether = s.create("Tether", dog);
    auto* rope = tether->add<RopeControllerSimple>();
    rope->whatTheRopeIsConnectedTo = anchor;
    // Rope and line both start disabled, so a newly built dog shows no tether.
    rope->set_enabled(false);
    auto* line = tether->add<eng::Line>();
    line->material.name = "rope";
    line->set_color({0.55f, 0.35f, 0.2f, 1}, {0.55f, 0.35f, 0.2f, 1});
    line->set_enabled(false);

    auto* pt = volume->add<Pickup_trigger>();
    pt->parent = tether;
    pt->joint = joint;
    // Passed on unchecked, so a null coinfx reaches the trigger as null.
    pt->coinfx = coinfx;
}
