/*
 * Turns SDL events into presses, mouse buttons and axis values on the engine's Input. A frame runs
 * in three steps: begin_frame clears what lasts one frame, handle takes the events one by one, and
 * end_events turns the summed mouse motion and the current stick positions into axes. Keys and
 * gamepad buttons share one namespace of lower-case names, and the known_ functions check a name
 * against it.
 */
#include "engine/platform/desktop_input.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace eng {
namespace {

// Mouse motion in pixels to axis units, and wheel notches to axis units.
constexpr float kMouseScale = 0.1f;
constexpr float kWheelScale = 0.1f;
constexpr float kDeadZone = 0.2f;

// Raw readings up to 6553 come out as 0 and 6554 as about 0.2: the range past the dead zone is not
// stretched. The clamp is for -32768, which divides to just below -1.
float stick(SDL_GameController* p, SDL_GameControllerAxis a) {
    const float v = float(SDL_GameControllerGetAxis(p, a)) / 32767.0f;
    return std::abs(v) < kDeadZone ? 0.0f : std::clamp(v, -1.0f, 1.0f);
}

constexpr const char* kPad = "pad ";

}  // namespace

std::string key_name(int sdl_keycode) {
    std::string n = SDL_GetKeyName(sdl_keycode);
    for (char& c : n) c = char(std::tolower(static_cast<unsigned char>(c)));
    return n;
}

// A button SDL has no name for gives an empty string, which handle skips.
std::string pad_button_name(int sdl_button) {
    const char* n = SDL_GameControllerGetStringForButton(SDL_GameControllerButton(sdl_button));
    return n ? kPad + std::string(n) : std::string();
}

bool known_key(const std::string& name) {
    return !name.empty() && SDL_GetKeyFromName(name.c_str()) != SDLK_UNKNOWN;
}

// The bare prefix is refused, since a name must be longer than it.
bool known_pad_button(const std::string& name) {
    const std::string p = kPad;
    return name.size() > p.size() && name.compare(0, p.size(), p) == 0 &&
           SDL_GameControllerGetButtonFromString(name.c_str() + p.size()) !=
               SDL_CONTROLLER_BUTTON_INVALID;
}

DesktopInput::~DesktopInput() {
    for (auto& [id, p] : pads_) SDL_GameControllerClose(p);
}

// The pointer's position and held state carry over between frames.
void DesktopInput::begin_frame(Input&) {
    pointer.pressed = pointer.released = false;
    fullscreen_toggled = false;
    mouse_dx_ = mouse_dy_ = wheel_ = 0;
}

void DesktopInput::key(Input& in, const std::string& name, bool down) {
    if (down)
        in.press(name);
    else
        in.release(name);
}

bool DesktopInput::handle(const SDL_Event& e, Input& in) {
    switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            // A key held down counts as one press, however often the system repeats it.
            if (down && e.key.repeat) break;
            const SDL_Keycode k = e.key.keysym.sym;
            if (down && (k == SDLK_F11 || (k == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))))
                fullscreen_toggled = true;
            key(in, key_name(k), down);
            break;
        }
        case SDL_MOUSEMOTION:
            // Summed, because one frame can bring several motion events.
            mouse_dx_ += float(e.motion.xrel);
            mouse_dy_ += float(e.motion.yrel);
            pointer.pos = {float(e.motion.x), float(e.motion.y)};
            break;
        case SDL_MOUSEWHEEL:
            wheel_ += e.wheel.preciseY;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            const int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                          : e.button.button == SDL_BUTTON_RIGHT  ? 1
                          : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                 : -1;
            if (b < 0) break;
            in.set_mouse_button(b, down);
            if (b == 0) {
                // Touches arrive here too: SDL turns the first finger into the mouse.
                pointer.pos = {float(e.button.x), float(e.button.y)};
                pointer.held = down;
                (down ? pointer.pressed : pointer.released) = true;
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // Here `which` is a device index, but on removal it is an instance id, so the map is
            // keyed by instance id.
            if (SDL_GameController* p = SDL_GameControllerOpen(e.cdevice.which))
                pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p))] = p;
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK) key(in, "escape", down);
            const std::string k = pad_button_name(e.cbutton.button);
            if (!k.empty()) key(in, k, down);
            break;
        }
        default:
            break;
    }
    return true;
}

// An axis going 0.5, 0, 0 is written twice: the first 0 releases it, the second is skipped.
void DesktopInput::write_axis(Input& in, const std::string& name, float v) {
    float& last = written_[name];
    // Leave the axis alone while our devices are idle and were idle before.
    if (v == 0 && last == 0) return;
    in.set_axis(name, v);
    last = v;
}

void DesktopInput::end_events(Input& in) {
    float h = in.key_axes().x, v = in.key_axes().y;
    float lx = 0, ly = 0;
    for (auto& [id, p] : pads_) {
        const float sx = stick(p, SDL_CONTROLLER_AXIS_LEFTX);
        const float sy = -stick(p, SDL_CONTROLLER_AXIS_LEFTY);
        // The strongest push wins and ties keep the keys: keys at 0 and sticks at 0.3 and -0.7
        // give -0.7.
        if (std::abs(sx) > std::abs(h)) h = sx;
        if (std::abs(sy) > std::abs(v)) v = sy;
        lx += stick(p, SDL_CONTROLLER_AXIS_RIGHTX);
        ly += stick(p, SDL_CONTROLLER_AXIS_RIGHTY);
    }
    write_axis(in, "Horizontal", h);
    write_axis(in, "Vertical", v);
    const float turn = look_speed * (invert_look ? -1.0f : 1.0f);
    // Clamped before scaling, so a stick at 0.8 plus a turn key at 1 gives 1, and look_speed can
    // still take it beyond that.
    write_axis(in, "Look X", std::clamp(lx + in.key_turn(), -1.0f, 1.0f) * turn);
    write_axis(in, "Look Y", std::clamp(ly, -1.0f, 1.0f) * look_speed);
    write_axis(in, "Mouse X", mouse_dx_ * kMouseScale * turn);
    // SDL counts y downwards, so moving the mouse up gives a positive value: 30 pixels up at
    // look_speed 1 is 3.
    write_axis(in, "Mouse Y", -mouse_dy_ * kMouseScale * look_speed);
    write_axis(in, "Mouse ScrollWheel", wheel_ * kWheelScale);
}

}  // namespace eng
