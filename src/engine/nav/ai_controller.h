// The brain of a roaming character: it gives the NavAgent on its own object
// somewhere to go. Wandering, it walks to a random point of the area near
// where it stands, waits there a moment and picks the next. Seeking, it
// follows `target`, picking up the target's new place twice a second.
// Disabled, it gives no orders (and stops the agent); enabled again, it
// starts afresh from where the character now stands.
#pragma once

#include "engine/component.h"
#include "engine/ref.h"

namespace eng {

class Object;

class AiController : public ComponentOf<AiController> {
  public:
    enum class Mode { Wander, Seek };
    Mode mode = Mode::Wander;
    Ref<Object> target;                        // Seek: whom to follow; without one it wanders
    float wander_radius = 5;                   // 0: anywhere on the area
    float pause_min = 0.5f, pause_max = 2.5f;  // seconds at each stop

    void on_enable() override;
    void on_disable() override;
    void on_update() override;

  private:
    float wait_ = 0;  // seconds before the next order
};

}  // namespace eng
