// Walks its object over a NavArea towards a destination at a steady speed,
// turning to face the way it goes. It moves the object's x and z only: the
// height belongs to the ground and to physics. Disabled, it stands still
// and forgets nothing; enabled again off the area, it steps back onto it.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace eng {

class NavArea;

class NavAgent : public ComponentOf<NavAgent> {
  public:
    Ref<NavArea> area;       // null: the scene's first area
    float speed = 1.5f;      // metres per second
    float turn_speed = 360;  // degrees per second
    float stopping_distance = 0.1f;

    // Clamped onto the area.
    void set_destination(Vec3 world);
    void stop() { has_destination_ = false; }
    bool has_destination() const { return has_destination_; }
    Vec3 destination() const { return destination_; }
    // Stopped, or within the stopping distance of the destination.
    bool arrived() const;
    // The area it walks on: `area`, or else the scene's first.
    NavArea* nav_area() const;

    void on_enable() override;
    void on_update() override;

  private:
    // The scene's area as last found: a search of the whole scene every
    // frame costs as much as the scene is big.
    mutable Ref<NavArea> found_;
    Vec3 destination_{0};
    bool has_destination_ = false;
};

}  // namespace eng
