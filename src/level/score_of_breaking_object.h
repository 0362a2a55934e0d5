// Scoring of one breakable object, coin or bone. The counters are static
// fields shared by every instance (see BrokenCounters).
#pragma once

#include <string>

#include "engine/component.h"
#include "level/broken_counters.h"

class Level_Manger;

class ScoreOfBreakingObject : public eng::ComponentOf<ScoreOfBreakingObject>,
                              public BrokenCounters {
  public:
    std::string name;  // kind name; "Coin" and "Bone" mark pickups
    int score = 0;

    // Scores one break or pickup: combo run, the kind's counter and its
    // remaining line, a praise word, the level score and the combo line.
    void ShowBreakingObjectScore();
};

// One row of the kind table: the only names that move a counter, in the
// order they are tried.
struct BreakableKind {
    const char* name;
    int* counter;
    int Level_Manger::*target;
    const char* remaining_prefix;
};
const BreakableKind* breakable_kinds(size_t& count);
// The row for `name` (exact, case-sensitive), or null.
const BreakableKind* breakable_kind(const std::string& name);
