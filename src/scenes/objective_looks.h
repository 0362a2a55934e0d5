// How an objective row reads to the player: each objective label's prefix
// (its kind's own name, kept as the objectives write it) gets a display name
// spelt right and spaced, an icon and a colour.
#pragma once

#include <string>
#include <string_view>

#include "engine/math.h"

struct ObjectiveLook {
    std::string_view prefix;  // as the objective label starts, blank included
    const char* name;
    const char* icon;
    eng::Vec4 colour;
};

// Null for a prefix no kind has.
const ObjectiveLook* objective_look(std::string_view prefix);

// An objective label ("GiftBox 2/5") as its row shows it.
struct ObjectiveView {
    const ObjectiveLook* look = nullptr;  // null when the label names no kind
    std::string text;                     // "Gift Box 2/5"; the label itself when unknown
    bool met = false;                     // the count has reached a target above 0
};

ObjectiveView objective_view(std::string_view label);
