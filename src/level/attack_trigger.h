// The dog's attack volume: a breakable that it touches breaks, with an
// effect where it stood, unless grab mode is on.
#pragma once

#include "engine/component.h"
#include "engine/object.h"

class Attack_Trigger : public eng::ComponentOf<Attack_Trigger> {
  public:
    eng::Ref<eng::Object> coinfx;  // effect template, shown for 1 s

    void on_trigger_begin(eng::Collider& other) override;
};
