/*
 * Breaks a touched breakable and spawns a short-lived effect at its position.
 */
#include "level/attack_trigger.h"

#include "engine/physics/colliders.h"
#include "engine/scene.h"
#include "level/object_breaking_detection.h"
#include "level/pickup_handler.h"
#include "level/popup.h"

void Attack_Trigger::on_trigger_begin(eng::Collider& other) {
    if (other.object()->tag != "breakable" || pickup_handler::tongue) return;
    // Every object tagged "breakable" needs this component, as the result is used directly.
    other.object()->get<ObjectBreakingDetection>()->BreakObject();
    eng::Object* fx = spawn_live(*coinfx, other.object()->position(), coinfx->rotation());
    eng::destroy(fx, 1.0f);
}
