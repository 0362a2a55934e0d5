// The kit a prop's look is put together from: unit shapes placed, sized,
// turned and tinted, later merged into one mesh. A look is laid out facing
// +z, standing on y = 0, `s` wide (x), high and deep (z); `c` is the prop's
// colour.
#pragma once

#include <functional>
#include <vector>

#include "engine/math.h"
#include "engine/render/solids.h"
#include "scenes/shapes.h"

struct Parts {
    std::vector<eng::MeshPart> list;
    void add(Shape shape, eng::Vec3 centre, eng::Vec3 size, eng::Vec4 tint,
             eng::Surface surface = eng::Surface::Plain, eng::Quat turn = eng::kIdentity) {
        list.push_back({unit_mesh(shape), centre, turn, size, tint, surface});
    }
    void box(eng::Vec3 centre, eng::Vec3 size, eng::Vec4 tint,
             eng::Surface surface = eng::Surface::Plain) {
        add(Shape::Box, centre, size, tint, surface);
    }
};
using Builder = std::function<void(Parts&, eng::Vec3 s, eng::Vec4 c)>;

inline eng::Vec4 shade(eng::Vec4 c, float f) { return {eng::Vec3(c) * f, c.a}; }
