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

// How much bigger a label is drawn `normalized_time` into its swell state
// (Text::swell_state), 1 outside it: a quick swell and settle.
float popup_scale(float normalized_time);

}  // namespace eng
