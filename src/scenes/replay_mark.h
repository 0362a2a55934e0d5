// The "Replay" mark over a level played back from a recording.
#pragma once

#include "engine/scene.h"

void add_replay_mark(eng::Scene& s);
