// A speed booster: touched by the dog (or after a completed rewarded
// video) it runs a 50 s boost: time scale 1.5, its effect on, and the dog
// smashes breakables by running into them.
#pragma once

#include "engine/component.h"
#include "engine/object.h"

class booster : public eng::ComponentOf<booster> {
  public:
    // A boost is running.
    static inline bool booster_check = false;

    eng::Ref<eng::Object> effect;  // shown while the boost runs

    void showreward();
    void completeReward();
    eng::Routine boost();

    void on_enable() override;
    void on_disable() override;
    void on_trigger_begin(eng::Collider& other) override;

  private:
    int subscription_ = 0;
};
