/*
 * Copies five static fields of the level's components into one value and writes them back.
 */
#include "level/run_state.h"

#include "level/booster.h"
#include "level/broken_counters.h"
#include "level/pickup_handler.h"
#include "level/timer.h"

namespace run_state {

RunState capture() {
    // Values are matched to RunState's fields by position, so both orders must change together.
    return {BrokenCounters::PreviousNameofBreakingObject, BrokenCounters::sameObjectBreakingCount,
            booster::booster_check, pickup_handler::tongue, Timer::time};
}

void restore(const RunState& s) {
    BrokenCounters::PreviousNameofBreakingObject = s.combo_name;
    BrokenCounters::sameObjectBreakingCount = s.combo_count;
    booster::booster_check = s.boosted;
    pickup_handler::tongue = s.tongue;
    Timer::time = s.timer;
}

}  // namespace run_state
