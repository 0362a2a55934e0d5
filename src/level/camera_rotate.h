// Turns its object about its own vertical axis at 90 degrees a second while
// A or D is held or the mouse moves sideways. The keys and the mouse add up;
// only the direction of the mouse counts, not how far it moved.
#pragma once

#include "engine/component.h"

class camerarotate : public eng::ComponentOf<camerarotate> {
  public:
    void on_update() override;
};
