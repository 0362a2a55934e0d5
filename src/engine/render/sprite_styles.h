// How a named sprite is painted: the game has no picture files, so each
// sprite name is given a look made of a gradient, a border, rounded corners
// or a circle. An image's own colour tints its sprite's look. A sprite with
// no look registered is painted in the image's colour alone.
#pragma once

#include <string>

#include "engine/math.h"

namespace eng {

struct SpriteStyle {
    Vec4 top{1, 1, 1, 1}, bottom{1, 1, 1, 1};  // gradient, top to bottom
    Vec4 border{0, 0, 0, 0};
    float border_width = 0;  // canvas units
    float rounding = 0.15f;  // corner radius, as a part of the shorter side (0.5 is a pill)
    bool circle = false;     // a disc in the middle of the box
    // Above 0, only a glow along the box's edges is painted, this deep (a part
    // of the shorter side), fading inwards. A glow over the whole screen this
    // way leaves the middle of the picture alone, and undrawn.
    float edge = 0;
};

void set_sprite_style(const std::string& name, const SpriteStyle& style);
// Null when the name has no look.
const SpriteStyle* sprite_style(const std::string& name);
void clear_sprite_styles();

}  // namespace eng
