// Animation switches of a dog model, for buttons and animation events.
// Nothing here turns "jump" or "sit" off again: the animation graph does.
#pragma once

#include "engine/anim/animator.h"
#include "engine/component.h"

class Dog_animation : public eng::ComponentOf<Dog_animation> {
  public:
    eng::Ref<eng::Animator> anim;  // its own, taken when it first runs

    void walktrue();
    void walkfalse();
    void jumptrue();
    void sittrue();  // stops walking, sits, and logs "walk"

    void on_start() override;
};
