// A bone: one touch by the dog ("Player") scores it as "Bone", heals the dog
// by 15, hides the bone (its object stays) and shows "Power Up" a second
// later in place of the combo line.
#pragma once

#include "engine/component.h"
#include "engine/object.h"

class Bone_trigger : public eng::ComponentOf<Bone_trigger> {
  public:
    eng::Ref<eng::Object> vfx;  // the eater's effect, child 1 of its collider's object

    void on_trigger_begin(eng::Collider& other) override;
    eng::Routine power_up();
};
