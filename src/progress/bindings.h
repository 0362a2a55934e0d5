// The controls: every action the player can bind, with its key and its
// gamepad button. The level's shortcuts, the walking and turning keys, the
// controls page and the controls card all read this one table.
#pragma once

#include <string>
#include <vector>

namespace eng {
class Input;
}

struct Action {
    const char* id;     // in the stored keys: "BindKey" + id
    const char* label;  // as the controls page shows it
    const char* key;    // defaults
    const char* pad;
};

inline constexpr Action kActions[] = {
    {"WalkForward", "Walk forward", "w", "pad dpup"},
    {"WalkBack", "Walk back", "s", "pad dpdown"},
    {"WalkLeft", "Walk left", "a", "pad dpleft"},
    {"WalkRight", "Walk right", "d", "pad dpright"},
    {"Run", "Run", "left shift", "pad leftshoulder"},
    {"Jump", "Jump", "space", "pad a"},
    {"Grab", "Grab", "e", "pad x"},
    {"Bark", "Bark", "f", "pad b"},
    {"Howl", "Howl", "h", "pad y"},
    {"Pause", "Pause", "escape", "pad start"},
    {"TurnLeft", "Turn camera left", "q", "pad leftstick"},
    {"TurnRight", "Turn camera right", "r", "pad rightstick"},
    {"Photo", "Photo mode", "f12", "pad rightshoulder"},
};
inline constexpr int kActionCount = int(std::size(kActions));

struct Binding {
    std::string key, pad;
};

// The stored bindings; a missing one, or one naming no key or button there
// is, reads as the default (the latter with a log line). They are checked as
// a set: where two actions share a key (or button), the first in kActions
// keeps it and the other reads as its default, with one log line naming them.
std::vector<Binding> read_bindings();
// Index of the action with this id, or -1.
int action_index(const std::string& id);

// Binds action `a` to `name` on the keyboard or the gamepad and stores it. An
// action already on that name takes `a`'s old one: the index of that action,
// or -1 when nothing clashed.
int rebind(int a, bool pad, const std::string& name);
void reset_bindings();

// Points the walking and turning keys at the stored bindings.
void apply_bindings(eng::Input& in);

// "Left Shift", "Pad A": a name as the player reads it.
std::string shown_key(const std::string& name);
