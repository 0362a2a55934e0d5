/*
 * A hard enough hit on an object tagged "Player" hides the controls and switches on the hit pose
 * and effect, then starts stun, which undoes them after its waits. The two methods share anim and
 * vfx, so these must be set before the routine starts. Gameplay_Handler supplies the controls, the
 * message label and the sound.
 */
#include "level/collion_check.h"

#include "audio/sound_manager.h"
#include "engine/animal/joystick.h"
#include "engine/physics/colliders.h"
#include "level/gameplay_handler.h"
#include "level/popup.h"

void Collion_check::on_collision_begin(const eng::Collision& c) {
    // The speed is a float, compared in double with 4.9: a float 4.9 is a
    // hair above the double 4.9, so it counts.
    const float speed = glm::length(c.relative_velocity);
    if (!(static_cast<double>(speed) > 4.9) || c.object()->tag != "Player") return;

    eng::Object& hit = *c.object();
    vfx = hit.child(0);
    anim = hit.root()->get<eng::Animator>();
    anim->set_bool("hit", true);
    vfx->set_active(true);

    Gameplay_Handler& gh = *Gameplay_Handler::_instance;
    gh.Controls->set_active(false);
    gh.ComboScore->color = {1, 0, 0, 1};
    show_popup(*gh.ComboScore, "Hit Hard");
    // The axis is cleared and the stick's first child recentred, so no earlier push stays on them.
    if (auto* stick = gh.joystick->get<eng::Joystick>()) stick->set_axis({0, 0});
    gh.joystick->child(0)->set_local_position({0, 0, 0});
    SoundManager::Instance->PlayOneShotAt(gh.hit, hit.position());
    start_routine(stun());
}

eng::Routine Collion_check::stun() {
    co_await eng::wait(0.5f);
    // Hidden again, in case something has shown them in the half second since the hit.
    Gameplay_Handler::_instance->Controls->set_active(false);
    co_await eng::wait(2.0f);
    anim->set_bool("hit", false);
    vfx->set_active(false);
    Gameplay_Handler::_instance->give_back_controls();
}
