// An obstacle that knocks the dog out for a moment when it runs into it
// hard: the "Hit Hard" line, the hit pose and effect, and the controls gone
// for 2.5 s.
#pragma once

#include "engine/anim/animator.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/physics/collision.h"

class Collion_check : public eng::ComponentOf<Collion_check> {
  public:
    // The last character hit; the stun's end uses them.
    eng::Ref<eng::Animator> anim;
    eng::Ref<eng::Object> vfx;

    void on_collision_begin(const eng::Collision& c) override;
    eng::Routine stun();
};
