// The ten levels, and the stored choice that makes a level scene play one.
#pragma once

#include <string>
#include <vector>

namespace eng {
class Settings;
}

struct LevelId {
    int chapter;  // 0 "house", 1 "joyland"
    int level;    // 1 to 5
    int scene() const { return 2 + chapter; }
    std::string label() const;  // "house 3"
};

const std::vector<LevelId>& all_levels();

// What the menus store before a level scene loads: chapter, level, dog 0.
void store_level_choice(eng::Settings& s, const LevelId& l);
