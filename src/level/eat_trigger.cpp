/*
 * A touch starts the meal at once and a two-second routine ends it. Both halves share `anim` and
 * `vfx`, so the routine switches off what the latest touch stored.
 */
#include "level/eat_trigger.h"

#include "audio/sound_manager.h"
#include "engine/physics/colliders.h"
#include "level/gameplay_handler.h"
#include "level/pickup_effects.h"

void Eat_Trigger::on_trigger_begin(eng::Collider& other) {
    eng::Object& eater = *other.object();
    if (eater.tag != "Player") return;
    vfx = eater.child(1);
    anim = eater.root()->get<eng::Animator>();
    if (anim) anim->set_bool("eat", true);
    if (vfx) vfx->set_active(true);

    Gameplay_Handler& gh = *Gameplay_Handler::_instance;
    gh.playerHealth += 10;
    stop_joystick(gh);
    gh.Controls->set_active(false);
    play_one_shot(gh.bone, object()->position());
    start_routine(eat());
}

eng::Routine Eat_Trigger::eat() {
    co_await eng::wait(2.0f);
    if (vfx) vfx->set_active(false);
    if (anim) anim->set_bool("eat", false);
    // Left to the level controller, which keeps the controls off when an end panel came up during
    // the wait.
    Gameplay_Handler::_instance->give_back_controls();
}
