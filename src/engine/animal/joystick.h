// The on-screen joystick: an axis from (-1, -1) to (1, 1), inside the unit
// circle, and a knob (its object's first child) that shows it. The window
// drags it with a finger or the mouse; bots and game code set the axis.
#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace eng {

class Joystick final : public ComponentOf<Joystick> {
  public:
    float handle_range = 60;  // knob travel at full tilt, in UI units

    Vec2 axis() const { return axis_; }
    // Longer than 1 is cut back to 1; the knob follows.
    void set_axis(Vec2 v);
    // A finger `offset` UI units from the joystick's centre.
    void drag(Vec2 offset);
    void release() { set_axis({0, 0}); }

  private:
    Vec2 axis_{0};
};

}  // namespace eng
