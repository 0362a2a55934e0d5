// A keyboard character controller: the vertical axis walks forward or back,
// the horizontal axis steers sideways while walking forward, left Shift runs
// (three times as fast, forward only), and key 1 plays "idle" from the start.
// Speeds are per frame, so the body moves faster at lower frame rates.
#pragma once

#include "engine/anim/animator.h"
#include "engine/component.h"
#include "engine/physics/rigid_body.h"

class Player : public eng::ComponentOf<Player> {
  public:
    eng::Ref<eng::Animator> anim;    // its own, taken when it first runs
    eng::Ref<eng::RigidBody> rbody;  // its own, taken when it first runs
    float inputH = 0, inputV = 0;
    bool run = false;

    void on_start() override;
    void on_update() override;
};
