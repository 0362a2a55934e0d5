// The level's state that outlives a scene: the statics of the level's
// components that a level start does not reset. A replay takes it as its
// level is built and puts it back before playing, so a static added to a
// level component belongs here, or must be reset at every level start.
#pragma once

#include <string>

struct RunState {
    std::string combo_name;  // BrokenCounters: the kind of the last scored break
    int combo_count = 0;     // and how many of that kind in a row
    bool boosted = false;    // booster: a boost is running
    bool tongue = false;     // pickup_handler: grab mode is on
    float timer = 0;         // Timer: seconds left
    bool operator==(const RunState&) const = default;
};

namespace run_state {

RunState capture();
void restore(const RunState& s);

}  // namespace run_state
