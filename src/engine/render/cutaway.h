// What the renderer leaves out: what lies outside a view, and, so that a wall
// never hides the dog, anything whose box crosses the line from the camera to
// the point it follows; shadows that fall nowhere in sight; and the sky below
// the horizon.
#pragma once

#include "engine/math.h"

namespace eng {

// The world box of `local` bounds placed by `world`.
void world_bounds(const Mat4& world, Vec3 local_min, Vec3 local_max, Vec3& min, Vec3& max);
// True when the segment from `eye` to `focus` passes through the box.
// The last `margin` metres before the focus do not count, so the floor
// under the dog and what it stands beside stay in the picture.
bool blocks_view(Vec3 eye, Vec3 focus, Vec3 min, Vec3 max, float margin = 0.6f);
// The margin for the line to the point a follow camera looks at, above the
// dog: it spares only what lies right at that point, as a wall the dog backs
// up to stands nearer than the usual margin, and a camera held back behind
// such a wall would otherwise see the wall instead of the dog.
constexpr float kNearFocus = 0.15f;

// True when the box, over a metre tall but lower than the eye, stands
// between the eye and the focus as seen from above, and not under the
// focus: a wall a camera looks down over to the dog, which would lie as a
// band across the bottom of the picture. Low things in the way stay (they
// may be what the dog is after), and so do the floor under the dog and
// (within `margin` metres) what it stands beside.
bool under_view(Vec3 eye, Vec3 focus, Vec3 min, Vec3 max, float margin = 0.6f);

// The space a view-projection sees (perspective or orthographic).
struct ViewVolume {
    explicit ViewVolume(const Mat4& view_proj);
    // True when the box lies wholly outside; a box near a corner may be kept.
    bool excludes(Vec3 min, Vec3 max) const;
    Vec4 planes[6];  // pointing inwards
};

// False when no shadow of the box, cast away from the sun (`sun` points
// towards it, upwards), can fall on anything in `view` no lower than
// `lowest`: the box drawn out that far along the light stays outside. A
// margin keeps what shades the texels next to a seen point, which a soft
// shadow edge blends in.
bool shadow_reaches(const ViewVolume& view, Vec3 sun, Vec3 min, Vec3 max, float lowest);

// Where the horizon crosses the picture of a camera at `eye` looking along
// `forward` (upright, no roll), in clip-space height: -1 is the bottom edge, 1
// the top. Looking far enough down puts it at 1 (no sky to draw), far enough
// up at -1.
float horizon_height(const Mat4& view_proj, Vec3 eye, Vec3 forward);

}  // namespace eng
