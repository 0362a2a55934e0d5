// The event system: the object through which taps reach the controls.
//
// While a scene's event systems are all inactive (or disabled), no button or
// slider reacts, so a scene can freeze its UI, e.g. during a transition. A
// scene that has no event system object at all reacts as if it had one, so
// small test scenes and tools need none.
//
// It also knows what a tap at a point hits: the topmost element that catches
// taps (a button, a slider, or an image or label marked as a raycast target),
// drawn in tree order within canvases of rising sort order. Only a button or
// slider reacts to it; anything else that is hit swallows the tap, so a lock
// image over a level button keeps the level from being chosen. Decorative
// images on a button are therefore marked as no raycast target.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui/rect.h"

namespace eng {

class Object;
class Scene;

class EventSystem final : public ComponentOf<EventSystem> {
  public:
    struct Catcher {
        Object* object;
        Box box;
    };
    static bool reacting(const Scene& s);
    // Every element that catches taps, with its box, bottom first: the last
    // one holding a point is what a tap there hits.
    static std::vector<Catcher> catchers(const Scene& s);
    // The same into `out`, which keeps its room from call to call.
    static void catchers(const Scene& s, std::vector<Catcher>& out);
    // The topmost element under `point` (canvas units) that catches taps, or null.
    static Object* hit(const Scene& s, Vec2 point);
    // The control (button or slider object) that a tap at `point` reaches, or
    // null when what it hits is no control.
    static Object* control_at(const Scene& s, Vec2 point);
    // Whether a tap on the middle of `control` reaches it. A control with no
    // box (no UiRect) cannot be covered. Otherwise `cover` is set to what the
    // tap hits instead (null when it hits nothing).
    static bool reachable(const Object& control, Object** cover = nullptr);
    // Taps at `point`: clicks the button it reaches, or moves the slider's
    // knob to it. False when nothing reacted.
    static bool tap(Scene& s, Vec2 point);
    // Taps so far, any scene: the focus ring hides when the pointer is used.
    static inline long long taps = 0;
};

}  // namespace eng
