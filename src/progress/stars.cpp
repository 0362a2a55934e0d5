/*
 * Rates a run against its thresholds and keeps each level's best score and star count in the
 * settings. Reads and writes go through one key lookup, whose null for an unknown chapter or level
 * makes the star count 0 and a record store nothing.
 */
#include "progress/stars.h"

#include <climits>

int stars_earned(const StarThresholds& thresholds, int score, float seconds) {
    int n = 0;
    // Each threshold adds 0 or 1 by itself: with {100, 0}, {200, 0} and {200, 60}, a score of 250
    // in 75 seconds earns 2.
    for (const StarThreshold& t : thresholds)
        n += score >= t.score && (t.seconds <= 0 || seconds <= t.seconds);
    return n;
}

namespace progress {

namespace {

const keys::IntKey* in(const keys::IntKey (&house)[5], const keys::IntKey (&joy)[5], int chapter,
                       int level) {
    if (level < 1 || level > 5) return nullptr;
    if (chapter == 0) return &house[level - 1];
    if (chapter == 1) return &joy[level - 1];
    return nullptr;
}

}  // namespace

const keys::IntKey* best_score_key(int chapter, int level) {
    return in(keys::housebest, keys::joybest, chapter, level);
}

const keys::IntKey* stars_key(int chapter, int level) {
    return in(keys::housestars, keys::joystars, chapter, level);
}

bool is_level_record_key(const std::string& key) {
    for (int chapter : {0, 1})
        for (int level = 1; level <= 5; ++level)
            if (key == best_score_key(chapter, level)->name ||
                key == stars_key(chapter, level)->name)
                return true;
    return false;
}

int stars_of(int chapter, int level) {
    const keys::IntKey* k = stars_key(chapter, level);
    return k ? read_within(*k, 0, kMaxStars) : 0;
}

int chapter_stars(int chapter) {
    int sum = 0;
    for (int level = 1; level <= 5; ++level) sum += stars_of(chapter, level);
    return sum;
}

RunRecord record_run(int chapter, int level, int score, int stars) {
    const keys::IntKey* best = best_score_key(chapter, level);
    // This guard also covers the stars key below, which is null for the same chapters and levels.
    if (!best) return {};
    RunRecord r;
    r.best_before = read_within(*best, 0, INT_MAX);
    // Score and stars are compared separately, so the stored pair may come from different runs; an
    // equal score writes nothing.
    r.new_best = score > r.best_before;
    if (r.new_best) write(*best, score);
    if (stars > stars_of(chapter, level)) write(*stars_key(chapter, level), stars);
    return r;
}

}  // namespace progress
