// A line through a list of world points, drawn as a flat ribbon that faces
// the camera. Its width and colour run from the first point to the last.
// Switch the component off to hide the line and keep its points.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace eng {

// How a surface is drawn: a named look and a tint.
struct Material {
    std::string name = "default";
    Vec4 color{1, 1, 1, 1};
};

class Line final : public ComponentOf<Line> {
  public:
    std::vector<Vec3> points;  // world positions, in drawing order
    float start_width = 0.1f, end_width = 0.1f;
    Vec4 start_color{1, 1, 1, 1}, end_color{1, 1, 1, 1};
    Material material;

    void set_width(float start, float end) { start_width = start, end_width = end; }
    void set_color(Vec4 start, Vec4 end) { start_color = start, end_color = end; }
};

}  // namespace eng
