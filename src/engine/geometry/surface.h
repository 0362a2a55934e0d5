// The kinds of surface a mesh's vertices can be made of. The renderer paints
// each one's picture (engine/render/surfaces.h); the kind itself is part of
// the shape, so what reads meshes without drawing them needs no renderer.
#pragma once

#include <cstdint>

namespace eng {

enum class Surface : uint8_t {
    Plain,      // no pattern: the colour alone
    Wood,       // floor planks
    Tiles,      // square tiles with grout
    Carpet,     // fine pile
    Wallpaper,  // stripes with a small print
    Brick,      // courses with mortar
    Grass,
    Sand,
    Path,    // paving slabs
    Metal,   // painted panels with rivets
    Fabric,  // a woven upholstery
};
inline constexpr int kSurfaceCount = 11;

}  // namespace eng
