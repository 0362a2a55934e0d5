/*
 * Handles the pickup in two stages: the touch scores, heals and starts the effect at once, and a
 * routine ends the effect and shows the message later.
 */
#include "level/bone_trigger.h"

#include "engine/physics/colliders.h"
#include "level/gameplay_handler.h"
#include "level/pickup_effects.h"
#include "level/popup.h"
#include "level/score_of_breaking_object.h"

void Bone_trigger::on_trigger_begin(eng::Collider& other) {
    eng::Object& eater = *other.object();
    if (eater.tag != "Player") return;
    // Kept in a field because power_up needs it after the wait.
    vfx = eater.child(1);
    object()->get<ScoreOfBreakingObject>()->ShowBreakingObjectScore();
    Gameplay_Handler& gh = *Gameplay_Handler::_instance;
    play_one_shot(gh.bone, object()->position());
    spend(*object());
    gh.playerHealth += 15;
    if (vfx) vfx->set_active(true);
    start_routine(power_up());
}

eng::Routine Bone_trigger::power_up() {
    co_await eng::wait(1.0f);
    eng::Text& combo = *Gameplay_Handler::_instance->ComboScore;
    combo.color = {1, 0, 0, 1};
    show_popup(combo, "Power Up");
    // Tested again, since a second has passed since the touch.
    if (vfx) vfx->set_active(false);
}
