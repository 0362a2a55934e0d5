// Keys for the on-screen controls, so a desktop player need not click them.
// Both read the engine's Input, so a script pressing keys plays the same with
// or without a window.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"

namespace eng {

// On a button: clicks it when one of `keys` goes down (a key and a gamepad
// button, say). With `hold`, it clicks again when they are all up, so a
// toggle (run) stays on only while a key is held.
class KeyShortcut : public ComponentOf<KeyShortcut> {
  public:
    std::vector<std::string> keys;
    bool hold = false;
    void on_update() override;

  private:
    bool was_held_ = false;
};

// On a Joystick: tilts it by two named axes (the arrows and WASD, a gamepad's
// left stick) while they are pushed, and lets it go when they are released.
// Up pushes away from the camera, as on screen.

// A finger on the joystick is not disturbed while the axes rest.
class AxisStick : public ComponentOf<AxisStick> {
  public:
    std::string horizontal = "Horizontal", vertical = "Vertical";
    void on_update() override;

  private:
    bool pushing_ = false;
};

}  // namespace eng
