/*
 * Helpers that quiet the controls, play sounds and retire a touched pickup. Each looks up its
 * component or child first and skips that step when it is absent.
 */
#include "level/pickup_effects.h"

#include "audio/sound_manager.h"
#include "engine/animal/joystick.h"
#include "engine/physics/colliders.h"
#include "engine/render/mesh_renderer.h"
#include "level/gameplay_handler.h"

void stop_joystick(Gameplay_Handler& gh) {
    if (auto* stick = gh.joystick->get<eng::Joystick>()) stick->set_axis({0, 0});
    // The position is local, so zero centres the knob on the joystick wherever that sits on
    // screen.
    if (eng::Object* knob = gh.joystick->child(0)) knob->set_local_position({0, 0, 0});
}

void play_one_shot(const eng::Clip& clip) {
    if (SoundManager* sm = SoundManager::Instance.get()) sm->PlayOneShot(clip);
}

void play_one_shot(const eng::Clip& clip, eng::Vec3 at) {
    if (SoundManager* sm = SoundManager::Instance.get()) sm->PlayOneShotAt(clip, at);
}

void spend(eng::Object& pickup) {
    if (auto* mr = pickup.get<eng::MeshRenderer>()) mr->set_enabled(false);
    if (auto* box = pickup.get<eng::BoxCollider>()) box->set_enabled(false);
    // Only child 0 is switched off; other children keep their state.
    if (eng::Object* first = pickup.child(0)) first->set_active(false);
}
