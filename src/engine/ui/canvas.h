// A canvas: the root of a tree of UI elements. It is drawn over the screen,
// or in front of a camera at a plane distance. Element boxes (UiRect) are in
// the canvas's reference units, y pointing down from its top left corner.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace eng {

class Object;

enum class CanvasMode { Screen, Camera };

class Canvas final : public ComponentOf<Canvas> {
  public:
    CanvasMode mode = CanvasMode::Screen;
    Ref<Object> camera;          // Camera mode: the camera it faces
    float plane_distance = 100;  // Camera mode: how far in front of the camera
    Vec2 reference_size{1920, 1080};
    int sort_order = 0;  // higher canvases are drawn, and hit, on top
};

}  // namespace eng
