/*
 * Names and lists the levels for the benchmarks and stores the choice of one, which must happen
 * before its scene loads.
 */
#include "support/levels.h"

#include "engine/settings.h"
#include "progress/keys.h"

std::string LevelId::label() const {
    return std::string(chapter == 0 ? "house " : "joyland ") + std::to_string(level);
}

const std::vector<LevelId>& all_levels() {
    static const std::vector<LevelId> levels = [] {
        std::vector<LevelId> v;
        for (int c = 0; c < 2; ++c)
            for (int l = 1; l <= 5; ++l) v.push_back({c, l});
        return v;
    }();
    return levels;
}

void store_level_choice(eng::Settings& s, const LevelId& l) {
    s.set_int(keys::chapter.name, l.chapter);
    // Each chapter has its own level key; the other chapter's is left as it was.
    s.set_int(l.chapter == 0 ? keys::Levelselected.name : keys::Levelselectedjoy.name, l.level);
    s.set_int(keys::dog.name, 0);
}
