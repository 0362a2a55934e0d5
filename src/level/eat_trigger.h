// Food: every touch by the dog ("Player") heals it by 10, shows the eating
// pose and effect and takes the controls away for 2 s. The food stays, so
// the dog can eat again and again.
#pragma once

#include "engine/anim/animator.h"
#include "engine/component.h"
#include "engine/object.h"

class Eat_Trigger : public eng::ComponentOf<Eat_Trigger> {
  public:
    // The last eater's animator and effect (child 1 of its collider's object).
    eng::Ref<eng::Animator> anim;
    eng::Ref<eng::Object> vfx;

    void on_trigger_begin(eng::Collider& other) override;
    eng::Routine eat();
};
