// A look over the save when the game starts: every key the game keeps that
// holds a value of the wrong type, or one outside what the game ever stores,
// gets a log line naming it. Nothing is changed; the readers cope with what
// they find, and the player's progress stays as it was.
#pragma once

#include <string>

namespace eng {
class Settings;
struct SettingValue;
}  // namespace eng

// Returns how many stored values were reported.
int check_saved_values(const eng::Settings& s);

// Why `v` under `key` is not what the game stores, as check_saved_values puts
// it; "is not a key the game reads" for any other key; empty when it is fine.
std::string saved_value_problem(const std::string& key, const eng::SettingValue& v);
