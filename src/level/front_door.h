// A gate that swings open, once and for good, when the dog ("Animal") or
// anything on physics layer 20 walks into its trigger: `gate` turns 120
// degrees about its upright hinge in one second and stays upright.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"

class front_door : public eng::ComponentOf<front_door> {
  public:
    static constexpr int kOpenerLayer = 20;
    // The open pose, in the doorway's own frame. A leaf modelled lying down
    // would need (-90, 0, -120) to stand up and swing; ours is modelled
    // standing, so only the swing about the upright is left.
    static constexpr eng::Vec3 kOpenTurn{0, -120, 0};
    eng::Ref<eng::Object> gate;

    void on_trigger_begin(eng::Collider& other) override;

  private:
    void swing();
};
