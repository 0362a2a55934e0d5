// Where UI is drawn: a canvas scaled into the window, which it fills (its
// box grows to the window's shape, screen.h).
#pragma once

#include "engine/math.h"
#include "engine/ui/rect.h"

namespace eng {

struct ScreenFit {
    float scale = 1;
    ScreenFit() = default;
    // `zoom` draws the canvas larger than its fit (the player's UI scale).
    ScreenFit(Vec2 reference, Vec2 window, float zoom = 1);
    Vec2 to_screen(Vec2 p) const { return p * scale; }
    Vec2 to_canvas(Vec2 p) const { return p / scale; }
};

// How a label is drawn `normalized_time` into its swell state
// (Text::swell_state): it swells in, floats up by `rise` canvas units and
// fades out, and is gone once the state has finished.
struct PopupLook {
    float scale = 1;
    float alpha = 1;
    float rise = 0;
};
PopupLook popup_look(float normalized_time);

}  // namespace eng
