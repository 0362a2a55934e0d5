// The keyboard and gamepad focus: which control Enter, Space or a pad's A
// presses, moved by the arrows, Tab, the d-pad and the left stick, with
// Escape or B pressing the screen's back control.
//
// The controls it reaches are the ones a tap could reach: shown,
// interactable, under an active event system and not covered by anything
// that takes taps. So a dialog over a menu keeps the focus inside it, and
// the focus comes back when it closes. A key the focus acts on is taken from
// the frame's input (nothing else sees it go down); a screen with no control
// to reach, such as a level being played, leaves every key alone. Where no
// back control is reachable, Backspace and B are the back key (Escape) itself.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace eng {

class Input;
class Object;
class Scene;

// How a control takes part, as the game marks it.
class FocusMark : public ComponentOf<FocusMark> {
  public:
    bool main = false;  // where the focus starts while it is reachable
    bool back = false;  // what Escape or B presses while it is reachable
    bool skip = false;  // it and everything in it stay out of the focus
    // Set on a control that is a choice of values: left and right step it
    // (-1 or 1), as they move a slider, instead of moving the focus.
    std::function<void(int)> sideways;
};

// Keys that belong to something else while it is active: `keys` (all of
// them when empty) while `capturing` says so (always when unset). A page
// waiting for the key to bind takes them all; a menu whose own back key is
// Escape keeps that one.
class KeyCapture final : public ComponentOf<KeyCapture> {
  public:
    std::vector<std::string> keys;
    std::function<bool()> capturing;
};

// The controls (button or slider objects) the focus can reach now, in
// drawing order (the last is on top).
std::vector<Object*> focusable_controls(const Scene& s);
// The same into `out`, which keeps its room from call to call.
void focusable_controls(const Scene& s, std::vector<Object*>& out);
// The control nearest to `from` in direction `dir` (canvas units, y down)
// among `controls`: ahead of it, and least far off the line. Null when none
// lies that way.
Object* nearest_control(const std::vector<Object*>& controls, const Object& from, Vec2 dir);
// Where the focus starts among `controls`: the last one marked main (the one
// drawn on top), else the first in reading order (top to bottom, left to
// right). Null when empty.
Object* starting_control(const std::vector<Object*>& controls);

class Focus {
  public:
    // Once a frame, before the scene's updates: a main control that has just
    // come into reach takes the focus (a screen opened on top); a focus that
    // went out of reach goes back to the control focused before, if that is
    // in reach again, else to the main control. Then the keys move, press or
    // go back.
    void update(Scene& s, Input& in);
    // The focused control, checked against the scene as it is now; null when
    // nothing can be reached.
    Object* current(const Scene& s);
    // Whether the ring is drawn: after a focus key, until the next tap.
    bool ring_shown() const { return shown_; }
    const Object* ring() const { return shown_ ? current_.get() : nullptr; }
    void reset();

    // Share of a slider's range that one left or right moves it.
    static constexpr float kSliderStep = 0.1f;
    // How far a stick is pushed before it counts as a press.
    static constexpr float kStickPress = 0.5f;

  private:
    Object* pick(const std::vector<Object*>& controls);
    void move_to(Object* next, bool remember);
    static constexpr size_t kRemembered = 16;
    Ref<Object> current_;
    // This frame's, kept so that a frame allocates nothing.
    std::vector<Object*> controls_;
    std::vector<std::string> kept_;
    std::vector<Ref<Object>> mains_next_;
    std::vector<Ref<Object>> left_;  // controls focused before, newest last
    std::vector<Ref<Object>>
        mains_;  // main controls in reach last frame  // controls focused before, newest last
    Vec2 stick_{0};
    long long taps_seen_ = 0;
    bool shown_ = false;
};

// The running engine's focus.
Focus& focus();

}  // namespace eng
