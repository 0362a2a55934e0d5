#include "level/pickup_trigger.h"

#include <string_view>

#include "engine/anim/animator.h"
#include "engine/anim/clip_player.h"
#include "engine/nav/ai_controller.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/line.h"
#include "engine/scene.h"
#include "level/gameplay_handler.h"
#include "level/object_breaking_detection.h"
#include "level/pickup_effects.h"
#include "level/pickup_handler.h"
#include "level/popup.h"
#include "level/rope_controller_simple.h"

namespace {

// The creatures that can be carried, in the order their tags are tried, with
// their cry (a level controller clip) and whether it sounds before the lift.
struct Creature {
    std::string_view tag;
    eng::Clip Gameplay_Handler::*cry;
    bool cry_first;
};
constexpr Creature kCreatures[] = {
    {"NpcRoamer", nullptr, false},
    {"Rat", &Gameplay_Handler::rat, false},
    {"people", &Gameplay_Handler::people, true},
    {"cat", &Gameplay_Handler::cat, false},
    {"chicken", &Gameplay_Handler::hen, false},
    {"dog", &Gameplay_Handler::dog, false},
    {"swan", &Gameplay_Handler::swan, false},
};

void make_dynamic(eng::Collider& c) {
    if (eng::RigidBody* body = c.attached_body()) body->set_kinematic(false);
}

template <class T>
void switch_on(eng::Object& o, bool on) {
    if (T* c = o.get<T>()) c->set_enabled(on);
}

// The character a collider belongs to: the outermost of its ancestors (or
// itself) with a body, an animator or a brain. A level groups its creatures
// under its own object, which is not part of any character.
eng::Object& character_root(eng::Object& o) {
    eng::Object* top = &o;
    for (eng::Object* p = o.parent(); p; p = p->parent())
        if (p->get<eng::RigidBody>() || p->get<eng::Animator>() || p->get<eng::NavAgent>() ||
            p->get<eng::AiController>())
            top = p;
    return *top;
}

}  // namespace

void Pickup_trigger::on_trigger_stay(eng::Collider& other) {
    const std::string& tag = other.object()->tag;
    const bool grabbing = pickup_handler::tongue;
    if (!check && grabbing && tag == "dragable" && !breakable && !Ai) {
        make_dynamic(other);
        connect(other);
        check = true;
    }
    if (!breakable && grabbing && tag == "breakable" && !check && !Ai) {
        connect(other);
        make_dynamic(other);
        orignal = other.object();
        breakable = true;
    }
    if (Ai || !grabbing || breakable || check) return;
    for (const Creature& c : kCreatures) {
        if (tag != c.tag) continue;
        const eng::Clip* cry = c.cry ? &(Gameplay_Handler::_instance.get()->*c.cry) : nullptr;
        const eng::Vec3 at = other.object()->position();
        if (cry && c.cry_first) play_one_shot(*cry, at);
        grab_creature(other);
        if (cry && !c.cry_first) play_one_shot(*cry, at);
        Ai = true;
        return;
    }
}

void Pickup_trigger::connect(eng::Collider& other) {
    if (joint) joint->connected_body = other.attached_body();
    if (!parent) return;
    if (auto* rope = parent->get<RopeControllerSimple>()) {
        rope->set_enabled(true);
        rope->whatIsHangingFromTheRope = other.object();
    }
    switch_on<eng::Line>(*parent, true);
}

void Pickup_trigger::grab_creature(eng::Collider& other) {
    ai = other.object();
    make_dynamic(other);
    connect(other);
    eng::Object& root = character_root(*other.object());
    switch_on<eng::Animator>(root, false);
    // With its animator off it would hang stiff; it kicks on the rope instead.
    if (auto* kick = root.get<eng::ClipPlayer>()) kick->play("carried");
    switch_on<eng::AiController>(root, false);
    switch_on<eng::NavAgent>(root, false);
    if (auto* body = root.get<eng::RigidBody>()) body->set_freeze_rotation(false);
    root.set_position(root.position() + eng::Vec3(0, 2, 0));
}

void Pickup_trigger::DetachFromParent() {
    check = false;
    if (parent) {
        switch_on<eng::Line>(*parent, false);
        if (auto* rope = parent->get<RopeControllerSimple>()) {
            rope->set_enabled(false);
            rope->whatIsHangingFromTheRope = nullptr;
        }
    }
    if (joint) joint->connected_body = nullptr;

    if (eng::Object* carried = orignal.get(); breakable && carried && carried->child(0)) {
        breakable = false;
        // One that broke while it hung (an animal ran into it) has scored
        // already; a break turns its own shape off.
        const auto* shape = carried->get<eng::MeshCollider>();
        if (shape && shape->enabled()) {
            // The pieces' holder leaves the carried object before it breaks,
            // so the pieces fall where the object was let go.
            carried->child(0)->set_parent(carried->parent(), true);
            if (auto* obd = carried->get<ObjectBreakingDetection>()) obd->BreakObject();
            if (coinfx)
                eng::destroy(spawn_live(*coinfx, carried->position(), eng::kIdentity), 2.0f);
        }
    }
    if (Ai) {
        if (eng::Object* who = ai.get()) {
            eng::Object& root = character_root(*who);
            root.set_rotation(eng::kIdentity);
            if (auto* body = root.get<eng::RigidBody>()) body->set_freeze_rotation(true);
            switch_on<eng::ClipPlayer>(root, false);
            switch_on<eng::Animator>(root, true);
            switch_on<eng::NavAgent>(root, true);
            switch_on<eng::AiController>(root, true);
        }
        Ai = false;
    }
}
