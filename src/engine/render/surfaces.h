// Surface textures: small tiling pictures painted at start-up, kept by the
// renderer as the layers of one mipmapped texture array, so textured meshes
// still merge into the frame's few draw calls. Each is painted pale round
// white and multiplies the mesh's colour, so a tint still picks the colour.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/geometry/surface.h"
#include "engine/math.h"

namespace eng {

inline constexpr int kSurfaceSize = 128;  // pixels a side

// RGBA, kSurfaceSize squared, tiling on both axes.
std::vector<uint8_t> paint_surface(Surface s);

// An RGBA picture `size` pixels a side at half that size, each pixel the mean
// of the four it stands for: the next smaller copy in a mipmap. Made here, as
// a software renderer's own (glGenerateMipmap) holds up the start-up.
std::vector<uint8_t> halve_surface(const std::vector<uint8_t>& rgba, int size);

// The surface of a lower-case name ("wood", "brick"), or null for none.
const Surface* surface_named(const std::string& name);

// How many metres one repeat of the picture spans on a surface.
float surface_repeat(Surface s);

// Texture coordinates by box projection: `p` is a vertex in its object's
// axes at its placed size (metres), `n` the face's normal there. The picture
// lies flat on the face the normal points out of most, one repeat per
// `repeat` metres, upright on walls.
Vec2 box_uv(Vec3 p, Vec3 n, float repeat);

}  // namespace eng
