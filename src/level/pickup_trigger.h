// The dog's pick-up volume. While grab mode is on, the first thing inside it
// that can be carried is hung on the tether's spring: a prop ("dragable"), a
// breakable, or a small creature, which goes limp and is lifted off the
// ground. Only one thing hangs at a time. Letting go drops a prop, breaks a
// breakable where it is (one that broke as it hung has scored and is only
// let go), and sets a creature back on its feet to roam again.
#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "engine/physics/spring_joint.h"

class Pickup_trigger : public eng::ComponentOf<Pickup_trigger> {
  public:
    static inline eng::Ref<Pickup_trigger> instance;  // the level's one volume

    eng::Ref<eng::Object> parent;      // the tether: RopeControllerSimple and its line
    eng::Ref<eng::SpringJoint> joint;  // on the dog; its connected body is what hangs
    // What hangs now; each one blocks every other grab until let go.
    bool check = false;             // a prop
    bool breakable = false;         // a breakable
    bool Ai = false;                // a creature
    eng::Ref<eng::Object> coinfx;   // effect where a carried breakable breaks
    eng::Ref<eng::Object> orignal;  // the carried breakable
    eng::Ref<eng::Object> ai;       // the carried creature's collider object

    void DetachFromParent();

    void on_start() override { instance = this; }
    void on_trigger_stay(eng::Collider& other) override;

  private:
    void connect(eng::Collider& other);
    void grab_creature(eng::Collider& other);
};
