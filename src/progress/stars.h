// Stars and best scores. Each level has three star thresholds of its own,
// from its level file; a completed run earns one star for each threshold it
// meets. A level keeps its best score and the most stars a run of it earned,
// each stored when a completed run beats it.
#pragma once

#include <array>
#include <string>

#include "engine/math.h"
#include "progress/keys.h"

// Met by a completed run that scored at least `score` within `seconds` of
// game time from the level's start; `seconds` 0 asks for no time.
struct StarThreshold {
    int score = 0;
    float seconds = 0;
};
using StarThresholds = std::array<StarThreshold, 3>;

// How many of the three a run meets, each on its own.
int stars_earned(const StarThresholds& thresholds, int score, float seconds);

// How a star shows on screen: a glyph of the UI's icon font and its colour.
struct StarLook {
    const char* glyph = "";
    eng::Vec4 colour{1};
};

namespace progress {

inline constexpr int kMaxStars = 3;

// The keys of level 1 to 5 of chapter 0 or 1; null for any other.
const keys::IntKey* best_score_key(int chapter, int level);
const keys::IntKey* stars_key(int chapter, int level);
// Whether `key` is one of them.
bool is_level_record_key(const std::string& key);

// The stored stars of a level (0 to 3), and a chapter's sum over its five.
int stars_of(int chapter, int level);
int chapter_stars(int chapter);

struct RunRecord {
    int best_before = 0;    // the stored best the run was held to
    bool new_best = false;  // the run's score beat it, and is stored
};
// Stores a completed run's score as the level's best when it beats the stored
// one, and its stars when they beat the stored stars. A level outside 1 to 5
// of chapter 0 or 1 keeps nothing.
RunRecord record_run(int chapter, int level, int score, int stars);

}  // namespace progress
