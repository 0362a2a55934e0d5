// The scene tree as JSON lines, one per object:
// {"path", "tag", "layer", "active", "position", "world_position",
// "rotation", "scale", "components"} (the placement local, beside the
// position in the world) plus, where they apply,
// "actions" (the bound operations of a button), "text" for labels, "fill"
// (0 to 1) for images, so a loading bar can be read, and "value" and
// "on_change" (its change bindings) for sliders.
#pragma once

#include <nlohmann/json.hpp>
#include <ostream>
#include <vector>

#include "engine/scene.h"

std::vector<nlohmann::ordered_json> dump_scene(const eng::Scene& s);
void print_scene(const eng::Scene& s, std::ostream& out);
