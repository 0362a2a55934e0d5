// Draws a mesh at its object's placement, in one colour and surface pattern. Switch it off with
// set_enabled(false) to hide the object without deactivating it.
#pragma once

#include "engine/component.h"
#include "engine/render/mesh.h"

namespace eng {

class MeshRenderer : public ComponentOf<MeshRenderer> {
  public:
    MeshPtr mesh;
    Vec4 color{0.8f, 0.8f, 0.8f, 1.0f};
    Surface surface = Surface::Plain;  // where the mesh names none per vertex
};

}  // namespace eng
