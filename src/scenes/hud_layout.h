// Lays out UI that a builder made in code: gives the root a Canvas and each
// named element a UiRect, a sprite and a font size, from a data file under
// assets/ ({"canvas": {"size", "sort_order"}, "elements": {"Path/Below/Root":
// {"rect": [x, y, w, h], "image": SPRITE, "color": "#rrggbbaa", "raycast": BOOL,
// "font_size": N, "room": [w, h]}}}). "room" is what the element needs kept
// on screen at any UI scale (rect.h). "color" tints the element's image, or colours its
// text when it has no image.
// Only how things look and where they sit changes. A path that names nothing,
// or a malformed entry, is logged and skipped.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/scene.h"

void apply_ui_layout(eng::Object* root, const std::string& file);
// The same from a layout already read; `source` names it in log lines.
void apply_ui_layout(eng::Object* root, const nlohmann::json& layout, const std::string& source);
