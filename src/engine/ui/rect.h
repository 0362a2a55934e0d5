// An element's position and size on its canvas.
//
// The element's box is `size` wide and high. Its `pivot` (0..1 of its own box)
// sits at `position`, measured from the `anchor` point (0..1) of the parent's
// box. Units are the canvas's reference units, y down. The defaults put the
// top left corner at `position` from the parent's top left corner.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace eng {

class Object;
class Scene;

struct Box {
    Vec2 min{0}, max{0};
    bool contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    Vec2 center() const { return (min + max) * 0.5f; }
};

class UiRect final : public ComponentOf<UiRect> {
  public:
    Vec2 position{0, 0};
    Vec2 size{100, 100};
    Vec2 anchor{0, 0};
    Vec2 pivot{0, 0};
    bool fill = false;  // covers the parent's whole box, whatever its shape
    // While it shows, the canvas keeps at least this much room (reference
    // units) for it: the UI scale gives way rather than push it off screen.
    Vec2 room{0, 0};
};

// The element's box on its canvas. Parents without a UiRect pass their
// parent's box through; the canvas's box is its reference size grown to the
// screen's shape (screen.h). An object outside any canvas measures from a
// 1920 by 1080 screen.
Box ui_box(const Object& o);
// The same, given the box it measures from (its parent's, or root_box()
// for a root): also the box its children measure from. For walks down the
// tree, which know that box already.
Box ui_box_within(const Object& o, const Box& parent);
// What an object outside any canvas measures from: a 1920 by 1080 screen.
Box root_box();
// The same box in window pixels.
Box window_box(const Object& o);

// The room the shown elements need: the largest `room` of each side among
// them (screen.h's set_ui_room takes it).
Vec2 ui_room(const Scene& s);

// The roots whose trees hold UI elements (texts, images, buttons, sliders),
// in the scene's order, on or off: only these need a walk to draw the UI or
// to find what a tap hits.
std::vector<Object*> ui_roots(const Scene& s);
// The same into `out`, which keeps its room from call to call.
void ui_roots(const Scene& s, std::vector<Object*>& out);

}  // namespace eng
