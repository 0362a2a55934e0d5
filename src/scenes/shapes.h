// The kit the game's models are built from: unit shapes (1 m across), shared
// by every object that shows them so the renderer draws each kind in one call.
#pragma once

#include <string>

#include "engine/geometry/mesh.h"
#include "engine/math.h"
#include "engine/scene.h"

enum class Shape { Box, Sphere, Cylinder, Cone, Wedge };

eng::MeshPtr unit_mesh(Shape s);

// A child of `parent` showing `s` scaled to `size`, at `pos` turned by `euler` degrees.
eng::Object* shape(eng::Scene& scene, eng::Object* parent, const std::string& name, Shape s,
                   eng::Vec3 pos, eng::Vec3 size, eng::Vec4 color, eng::Vec3 euler = {0, 0, 0});

// Gives the shape `o` shows a surface pattern; returns `o`.
eng::Object* paint(eng::Object* o, eng::Surface s);

// 0xRRGGBB as a colour.
eng::Vec4 rgb(unsigned hex, float alpha = 1);
