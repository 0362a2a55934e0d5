// The menu's animation showcase: each of its nine buttons makes the four
// dogs on display play the same animation at once. Every state but "Idle"
// starts three clip lengths in, so a looping one shows from its loop start
// and one that does not loop shows its end pose at once.
#pragma once

#include "engine/anim/animator.h"
#include "engine/component.h"

class ButtonClick : public eng::ComponentOf<ButtonClick> {
  public:
    // The four dogs' animators; all four must be set.
    eng::Ref<eng::Animator> anim, anim2, anim3, anim4;

    void Run();
    void Idle();
    void Sit();
    void Walk();
    void Eat();
    void Sleep();
    void Barking();
    void Play();
    void Jump();

  private:
    void PlayOnAll(const char* state, float normalized_time);
};
