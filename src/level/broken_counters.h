// The eleven broken-object counters and the combo state, shared by the whole
// level: breaking raises them, the level controller clears them, the
// objectives read them.
#pragma once

#include <string>

struct BrokenCounters {
    static int plant, cube, vasel, gift, watermelon, box, barrel, crystal, deer, helicopter,
        pumpkin;
    // Kind of the previous scored object, and the length of the current run.
    static std::string PreviousNameofBreakingObject;
    static int sameObjectBreakingCount;

    static void clear_all();
};
