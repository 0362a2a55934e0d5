#include "level/broken_counters.h"

int BrokenCounters::plant = 0;
int BrokenCounters::cube = 0;
int BrokenCounters::vasel = 0;
int BrokenCounters::gift = 0;
int BrokenCounters::watermelon = 0;
int BrokenCounters::box = 0;
int BrokenCounters::barrel = 0;
int BrokenCounters::crystal = 0;
int BrokenCounters::deer = 0;
int BrokenCounters::helicopter = 0;
int BrokenCounters::pumpkin = 0;
// Once per run, never reset: a run of same-kind breaks carries into the next level.
std::string BrokenCounters::PreviousNameofBreakingObject = "null";
int BrokenCounters::sameObjectBreakingCount = 0;

void BrokenCounters::clear_all() {
    plant = cube = vasel = gift = watermelon = box = barrel = crystal = deer = helicopter =
        pumpkin = 0;
}
