// The mesh a breakable's collision shape is made from, where the mesh it is
// drawn with is a dressed-up copy (a ribbon, stickers, leaves) that must not
// change how it rolls, stacks or breaks.
#pragma once

#include "engine/component.h"
#include "engine/geometry/mesh.h"

class ShapeMesh : public eng::ComponentOf<ShapeMesh> {
  public:
    eng::MeshPtr mesh;
};
