#include "level/front_door.h"

#include "engine/physics/colliders.h"
#include "engine/tween/tween.h"

void front_door::on_trigger_begin(eng::Collider& other) {
    // Both tests stand on their own: a dog on layer 20 starts the swing twice.
    if (other.object()->tag == "Animal") swing();
    if (other.object()->layer == kOpenerLayer) swing();
}

void front_door::swing() {
    // Turned from the doorway, which never moves, so a second start aims at
    // the same pose and a gate set at any yaw swings the same way.
    if (gate)
        eng::tweens().rotate_to(gate.get(), object()->rotation() * eng::euler(kOpenTurn), 1.0f);
}
