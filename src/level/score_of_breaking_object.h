// Scoring of one breakable object, coin or bone. The counters are static
// fields shared by every instance (see BrokenCounters).
#pragma once

#include <string>

#include "engine/component.h"
#include "level/broken_counters.h"

class ScoreOfBreakingObject : public eng::ComponentOf<ScoreOfBreakingObject>,
                              public BrokenCounters {
  public:
    std::string name;  // kind name; "Coin" and "Bone" mark pickups
    int score = 0;
};
