/*
 * Each call sets flags on the Animator that on_start finds; without one they change nothing.
 */
#include "level/dog_animation.h"

#include "engine/log.h"
#include "engine/object.h"

void Dog_animation::on_start() { anim = object()->get<eng::Animator>(); }

void Dog_animation::walktrue() {
    if (anim) anim->set_bool("walk", true);
}

void Dog_animation::walkfalse() {
    if (anim) anim->set_bool("walk", false);
}

void Dog_animation::jumptrue() {
    if (anim) anim->set_bool("jump", true);
}

void Dog_animation::sittrue() {
    if (anim) {
        // Cleared first, so this call does not leave walk and sit on together.
        anim->set_bool("walk", false);
        anim->set_bool("sit", true);
    }
    eng::log("walk");
}
