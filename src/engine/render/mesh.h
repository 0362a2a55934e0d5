// Mesh data: triangles with per-vertex normals and one colour. Procedural
// shapes (boxes, spheres, cylinders, wedges) are made by the functions below.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math.h"

namespace eng {

struct Mesh {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<uint32_t> indices;
    Vec3 bounds_min{0}, bounds_max{0};
    void compute_bounds();
};
using MeshPtr = std::shared_ptr<const Mesh>;

MeshPtr box_mesh(Vec3 size);
MeshPtr sphere_mesh(float radius, int rings = 8, int segments = 12);
MeshPtr cylinder_mesh(float radius, float height, int segments = 12);
// Point up, base centred on -height/2 like the cylinder's.
MeshPtr cone_mesh(float radius, float height, int segments = 12);
// A ramp: full height at -z, nothing at +z.
MeshPtr wedge_mesh(Vec3 size);

}  // namespace eng
