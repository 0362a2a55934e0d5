// Gives the UI's sprite names their looks, from assets/ui/sprites.json.
// A bad file or entry is logged and left out; the painter then shows those
// images in their plain colours.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

void load_sprite_looks();
// The same from a file already read; `source` names it in log lines.
void load_sprite_looks(const nlohmann::json& j, const std::string& source);
