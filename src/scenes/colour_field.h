// Colours in data files: "#rrggbb" or "#rrggbbaa".
#pragma once

#include <nlohmann/json.hpp>

#include "engine/math.h"
#include "scenes/assets.h"

// `def` when the field is absent; throws DataError when it is not a colour.
eng::Vec4 get_colour(const DataReader& r, const nlohmann::json& j, const char* field,
                     eng::Vec4 def);
