// Looks for a level's props: a sofa with back, arms and cushions, tables on
// legs, shelves of books, a fridge, stalls with awnings, and so on, made
// from parts that fill the prop's box. Only the picture changes: the prop
// keeps its collider, its size and its place.
#pragma once

#include <string>
#include <vector>

#include "engine/geometry/mesh.h"
#include "engine/math.h"

// The look named `look` ("sofa", "bookshelf", ...: a prop's "look" field)
// for a prop of `size`, in its own axes and centred like its box. `color` is
// the prop's own; `to_room` points from the prop to the room's middle in the
// prop's axes, so shelves and sofas face into the room. Null for a name that
// is no look's.
eng::MeshPtr prop_look(const std::string& look, eng::Vec3 size, eng::Vec4 color, eng::Vec3 to_room);
// Whether `look` is a look's name, without building it.
bool has_prop_look(const std::string& look);
// Every look's name, in order.
std::vector<std::string> prop_look_names();

// A room wall's look, in its own axes and centred like its box of `size`:
// `inner` (tinted `color`) over a skirting on the face that looks along
// `inward`, brick outside, and, where it is tall enough, `windows` windows
// and a door when `door`.
eng::MeshPtr wall_look(eng::Vec3 size, eng::Vec3 inward, eng::Vec4 color, eng::Surface inner,
                       int windows, bool door);
