#include "level/rag_doll.h"

#include "engine/anim/animator.h"
#include "engine/anim/clip_player.h"
#include "engine/object.h"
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
