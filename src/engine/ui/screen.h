// The window the UI is laid out for. A canvas keeps its reference scale on
// the window's tighter side and grows along the other, so that it fills any
// window from 4:3 to 21:9 without bars: anchored elements follow the corners
// and edges, and a stretched backdrop covers the whole window.
#pragma once

#include "engine/math.h"

namespace eng {

// The window's size in pixels; zero (the default) lays canvases out at
// their plain reference size.
void set_screen_size(Vec2 pixels);
Vec2 screen_size();

// How much larger than their reference size canvases are drawn, 1 to 1.5:
// the canvas's extent shrinks by it, so everything on it grows.
void set_ui_scale(float scale);
float ui_scale();

// The room, in reference units, that what shows now needs (rect.h's
// ui_room): the UI scale gives way where the window is too small for it, so
// that a large panel stays whole at any scale. Zero sets no limit.
void set_ui_room(Vec2 room);
// How much larger than its fit a canvas of that reference size is drawn:
// the UI scale, or less where the room would not fit.
float ui_zoom(Vec2 reference);

// A canvas's box, in its own units, on the current screen.
Vec2 canvas_extent(Vec2 reference);
// Window pixels per canvas unit for a canvas of that reference size.
float canvas_to_window(Vec2 reference);

}  // namespace eng
