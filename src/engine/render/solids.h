// Solids for breakable things and their pieces: turned (lathe) shapes, whole
// or as a wedge between two angles, meshes put together from parts, and
// lighter copies of those for when they are small on screen. Faces are
// flat-shaded and wound outwards.
#pragma once

#include <vector>

#include "engine/geometry/mesh.h"
#include "engine/math.h"

namespace eng {

// Turns `profile` (points of radius x at height y, from the bottom up) about
// the y axis from angle a0 to a1 (degrees), closing the bottom, the top and,
// for a wedge, both cut faces.
MeshPtr lathe_mesh(const std::vector<Vec2>& profile, float a0 = 0, float a1 = 360,
                   int segments = 16);

struct MeshPart {
    MeshPtr mesh;
    Vec3 position{0};
    Quat rotation = kIdentity;
    Vec3 scale{1};
    Vec4 tint{1};                      // multiplies the part's own colours
    Surface surface = Surface::Plain;  // for a part that names none per vertex
};
// One mesh from several placed parts. It keeps per-vertex colours and
// surfaces when any part has them or is tinted or patterned.
MeshPtr merge_meshes(const std::vector<MeshPart>& parts);
// The same shape in at most `share` of the triangles where it can be done
// within `error` (a share of its size), with its colours and surfaces: the
// light stand-in of a detailed look. Only smooth-shaded parts lose
// triangles; a flat-shaded one keeps its faces.
MeshPtr simplified(const Mesh& m, float share, float error);
// The far stand-in of a look made of `parts`: the plain solid in `colour`,
// with a box around each part of another colour that marks the thing out (a
// ribbon, a band, a sticker), the largest of each colour first and at most
// `most` of them, so that it keeps its identifying colours in a few
// triangles. Parts of the main colour are left to the solid.
MeshPtr marked(const MeshPtr& plain, Vec4 colour, const std::vector<MeshPart>& parts,
               size_t most = 8);
// The mesh moved so that its bounds are centred on the origin; `centre`
// gets where that centre was.
MeshPtr centred(const MeshPtr& m, Vec3& centre);

}  // namespace eng
