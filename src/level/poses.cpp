/*
 * Settles the pose number once at start, then hands it to the animator.
 */
#include "level/poses.h"

#include "engine/anim/animator.h"
#include "engine/object.h"
#include "engine/random.h"

void poses::on_start() {
    // The upper bound is exclusive.
    if (pose <= 0) pose = eng::random().range(1, 12);
    if (pose >= 13) pose = eng::random().range(1, 12);
    if (eng::Animator* anim = object()->get<eng::Animator>()) anim->set_int("pose", pose);
}
