// Feeds the keyboard, mouse, touch and gamepads into the engine's Input.
//
//   walk keys, left stick       axes "Horizontal", "Vertical"
//   right stick, turn keys      axes "Look X", "Look Y"
//   mouse motion, wheel         axes "Mouse X", "Mouse Y", "Mouse ScrollWheel"
//   mouse buttons               0 left, 1 right, 2 middle
//   keys                        by their lower-case names ("left shift", "space", "e")
//   gamepad buttons             "pad " and SDL's name: "pad a", "pad leftshoulder", "pad dpup"
//   gamepad Back                "escape" as well (the back key)
//
// An axis is only written when its device moves or is held, so a script or a
// bot that sets the same axis is not overwritten by an idle keyboard.
#pragma once

#include <map>
#include <string>

#include "engine/input.h"
#include "engine/math.h"

union SDL_Event;
struct _SDL_GameController;

namespace eng {

// The left mouse button or the first finger, in window points.
struct Pointer {
    Vec2 pos{-1, -1};
    bool held = false;
    bool pressed = false;   // went down this frame
    bool released = false;  // went up this frame
};

class DesktopInput {
  public:
    ~DesktopInput();
    // Call before the frame's events.
    void begin_frame(Input& in);
    // One event. Returns false for a request to close the window.
    bool handle(const SDL_Event& e, Input& in);
    // After the events: the axes from held keys and sticks.
    void end_events(Input& in);

    Pointer pointer;
    bool fullscreen_toggled = false;  // F11 or Alt+Enter this frame
    // Turning the view: how fast the mouse, the right stick and the turn keys
    // turn it, and whether left and right are swapped.
    float look_speed = 1;
    bool invert_look = false;

  private:
    void key(Input& in, const std::string& name, bool down);
    void write_axis(Input& in, const std::string& name, float v);
    std::map<std::string, float> written_;  // the last value we put on each axis
    std::map<int, _SDL_GameController*> pads_;
    float mouse_dx_ = 0, mouse_dy_ = 0, wheel_ = 0;
};

// "Left Shift" -> "left shift": the engine's key names.
std::string key_name(int sdl_keycode);
// "pad a": the engine's name for a gamepad button.
std::string pad_button_name(int sdl_button);
// Whether a name is one the keyboard or a gamepad can give.
bool known_key(const std::string& name);
bool known_pad_button(const std::string& name);

}  // namespace eng
