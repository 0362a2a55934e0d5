// Draws a mesh at its object's placement, in one colour and surface pattern. Switch it off with
// set_enabled(false) to hide the object without deactivating it.
#pragma once

#include "engine/component.h"
#include "engine/geometry/mesh.h"

namespace eng {

class MeshRenderer : public ComponentOf<MeshRenderer> {
  public:
    MeshPtr mesh;
    Vec4 color{0.8f, 0.8f, 0.8f, 1.0f};
    Surface surface = Surface::Plain;  // where the mesh names none per vertex
    // It lies on the ground (a floor, a rug, the ground itself): it casts no
    // shadow, as nothing below it could be shaded, and it is drawn after what
    // stands on it, whose pixels hide it. A software renderer pays for every
    // pixel it covers in the shadow map, and for every one it shades twice.
    bool on_ground = false;
};

}  // namespace eng
