#include "level/rag_doll.h"

#include "engine/anim/animator.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/time.h"

void RagDoll::on_start() { time = eng::random().range(1.0f, 4.0f); }

void RagDoll::on_update() {
    counter += eng::delta_time();
    if (counter > time)
        if (eng::Animator* anim = object()->get<eng::Animator>()) anim->set_enabled(false);
}
