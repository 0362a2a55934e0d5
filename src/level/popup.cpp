/*
 * Shared helpers for showing popup text and creating active copies of templates.
 */
#include "level/popup.h"

#include "engine/anim/animator.h"
#include "engine/scene.h"

void show_popup(eng::Text& label, const std::string& text) {
    label.text = text;
    // Starting at time 0 replays the animation even if it is still running.
    if (eng::Animator* a = label.object()->get<eng::Animator>()) a->play("ComboScoreAnim", -1, 0);
}

eng::Object* spawn_live(const eng::Object& tmpl, eng::Vec3 position, eng::Quat rotation) {
    eng::Object* o = eng::scene().spawn(tmpl, position, rotation);
    o->set_active(true);
    return o;
}
