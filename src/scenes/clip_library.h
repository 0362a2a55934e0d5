// The game's sound clips by name ("bark", "coin", "break_1", ...). Each is
// made once and shared.
#pragma once

#include <string>

#include "engine/audio/clip.h"

eng::Clip game_clip(const std::string& name);
