// Mesh data: triangles with per-vertex normals, drawn in the renderer's one
// colour and surface unless the mesh brings its own per vertex. Procedural
// shapes (boxes, spheres, cylinders, wedges) are made by the functions below.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/geometry/surface.h"
#include "engine/math.h"

namespace eng {

struct Mesh;
using MeshPtr = std::shared_ptr<const Mesh>;

struct Mesh {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<uint32_t> indices;
    // Either empty or one per vertex: a tint multiplied into the renderer's
    // colour, and the surface in place of the renderer's. A piece of
    // furniture is one mesh of wood, cloth and metal this way.
    std::vector<Vec4> colors;
    std::vector<Surface> surfaces;
    Vec3 bounds_min{0}, bounds_max{0};
    // The same shape in fewer triangles, drawn in its place while the box's
    // diagonal spans fewer than `coarse_below` pixels on screen; it may have a
    // stand-in of its own for smaller still. A software renderer pays for
    // every triangle, seen or not, and more for small ones.
    MeshPtr coarse;
    float coarse_below = 0;
    void compute_bounds();
    // What to draw for this mesh when its box's diagonal spans `pixels` on screen.
    const Mesh& for_size(float pixels) const;
};

// The usual size on screen below which a first stand-in's facets do not show.
inline constexpr float kCoarseBelowPixels = 40;

MeshPtr box_mesh(Vec3 size);
MeshPtr sphere_mesh(float radius, int rings = 8, int segments = 12);
// `fine` with `coarse` as its stand-in below `below` pixels on screen.
MeshPtr with_coarse(MeshPtr fine, MeshPtr coarse, float below = kCoarseBelowPixels);
MeshPtr cylinder_mesh(float radius, float height, int segments = 12);
// Point up, base centred on -height/2 like the cylinder's.
MeshPtr cone_mesh(float radius, float height, int segments = 12);
// A flat square facing up, `size` a side, cut into `cells` by `cells`
// squares so that what is worked out per vertex (light, fog) keeps its
// detail across it. A `hole` (x by z, centred) is left open for what covers
// that part, such as a room's floor: a software renderer pays for every pixel
// of the square it draws, hidden or not.
MeshPtr grid_mesh(float size, int cells, Vec2 hole = Vec2(0));
// A ramp: full height at -z, nothing at +z.
MeshPtr wedge_mesh(Vec3 size);

}  // namespace eng
