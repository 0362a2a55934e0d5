// A gate that swings open, once and for good, when the dog ("Animal") or
// anything on physics layer 20 walks into its trigger: `gate` turns to the
// world rotation (-90, 0, -120) in one second.
#pragma once

#include "engine/component.h"
#include "engine/object.h"

class front_door : public eng::ComponentOf<front_door> {
  public:
    static constexpr int kOpenerLayer = 20;
    eng::Ref<eng::Object> gate;

    void on_trigger_begin(eng::Collider& other) override;

  private:
    void swing();
};
