// Keeps the mouse cursor hidden and inside the window while playing; Escape
// lets it go, and Escape again takes it back.
#pragma once

#include "engine/component.h"

class HideMouse : public eng::ComponentOf<HideMouse> {
  public:
    bool MouseToggle = false;  // the cursor is hidden and held in the window

    void on_start() override;
    void on_update() override;

  private:
    void apply();
};
