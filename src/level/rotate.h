// A turntable: turns its object about the vertical axis at 100 degrees a
// second, from the angles it had when it started.
#pragma once

#include "engine/component.h"
#include "engine/math.h"

class Rotate : public eng::ComponentOf<Rotate> {
  public:
    eng::Vec3 angle{0};  // current Euler angles, degrees

    void on_start() override;
    void on_update() override;
};
