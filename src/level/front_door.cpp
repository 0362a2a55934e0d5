#include "level/front_door.h"

#include "engine/physics/colliders.h"
#include "engine/tween/tween.h"

void front_door::on_trigger_begin(eng::Collider& other) {
    // Both tests stand on their own: a dog on layer 20 starts the swing twice.
    if (other.object()->tag == "Animal") swing();
    if (other.object()->layer == kOpenerLayer) swing();
}

void front_door::swing() {
    if (gate) eng::tweens().rotate_to(gate.get(), eng::euler({-90, 0, -120}), 1.0f);
}
