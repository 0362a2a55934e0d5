// Locomotion of a four-legged animal: a capsule body on the ground that
// walks or runs where its joystick points, turns towards it, jumps, climbs
// steps up to `step_height` and walks slopes up to `max_slope`.
//
// Needs a RigidBody (rotation frozen) and a CapsuleCollider on its object;
// an Animator there gets the floats "speed" (0 idle, 1 walking, 2 running)
// and "ground_speed" (metres per second along the ground) and the bools "walk", "run", "grounded"
// and "jump". The joystick's y axis walks along world +z, its x axis along world +x.
#pragma once

#include "engine/animal/joystick.h"
#include "engine/component.h"
#include "engine/ref.h"

namespace eng {

class AnimalController : public ComponentOf<AnimalController> {
  public:
    Ref<Joystick> joystick;
    float walk_speed = 3;
    float run_speed = 6;
    float jump_speed = 5;
    float turn_speed = 540;  // degrees per second
    float step_height = 0.3f;
    float max_slope = 50;  // degrees
    uint32_t ground_layers = ~0u;

    // Bound to the run and jump buttons.
    void toggle_run() { running_ = !running_; }
    void set_running(bool on) { running_ = on; }
    bool running() const { return running_; }
    void jump() { jump_ = true; }  // on the next step, if on the ground

    bool grounded() const { return grounded_; }

    void on_fixed_update() override;

  private:
    bool running_ = false;
    bool jump_ = false;
    bool grounded_ = false;
    bool airborne_jump_ = false;
};

}  // namespace eng
