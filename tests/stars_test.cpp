// Stars and best scores: what a run earns against a level's thresholds, and
// what is kept of it.
#include "progress/stars.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "support/test_support.h"

namespace {

// House level 1's stars as shipped: two scores, then a score within 90 s.
constexpr StarThresholds kShipped{{{150, 0}, {260, 0}, {360, 90}}};

// One finished run and the stars expected for it under kShipped, where a time of 0 sets no limit:
// 260 points in 500 s still earn the second star.
struct ARun {
    int score;
    float seconds;
    int stars;
};

class StarsEarned : public ::testing::TestWithParam<ARun> {};

TEST_P(StarsEarned, OneForEachThresholdTheRunMeets) {
    const ARun& r = GetParam();
    EXPECT_EQ(stars_earned(kShipped, r.score, r.seconds), r.stars);
}

// Scores sit on either side of each threshold: 149 earns nothing, 150 one star. The time limit is
// inclusive, so 360 points earn three stars at 90 s but two at 90.5 s.
INSTANTIATE_TEST_SUITE_P(Runs, StarsEarned,
                         ::testing::Values(ARun{0, 5, 0}, ARun{149, 5, 0}, ARun{150, 5, 1},
                                           ARun{259, 500, 1}, ARun{260, 500, 2}, ARun{359, 30, 2},
                                           ARun{360, 90, 3}, ARun{360, 90.5f, 2},
                                           ARun{5000, 1000, 2}),
                         [](const auto& tp) {
                             // Test names must be unique, and the score 360 appears twice, so the
                             // seconds are needed to tell those runs apart.
                             return "score" + std::to_string(tp.param.score) + "_in_" +
                                    test_name(tp.param.seconds);
                         });

TEST(StarsEarnedTest, ThresholdsEachStandOnTheirOwn) {
    // A quick run that misses the second star's score still earns the third's.
    const StarThresholds quick{{{0, 0}, {500, 0}, {100, 20}}};
    // 200 points in 10 s meet the 0 and the 100 within 20 s, but not the 500: two stars.
    EXPECT_EQ(stars_earned(quick, 200, 10), 2);
    // Left out, a star asks only for the completion.
    EXPECT_EQ(stars_earned(StarThresholds{}, 0, 3000), 3);
}

// What a save holds of house level 1 before a completed run, the run, and
// what it holds after.
struct Kept {
    const char* what;
    eng::SettingValues before;
    int score, stars;
    int best_after, stars_after;
    // Follows the score alone: more stars on a lower score leave it false.
    bool new_best;
};

// Score and stars are kept separately, each at its highest: 250 points with one star over a stored
// 200 and three leave 250 and three. In the last case -5 and 9 count as no record; a 9 taken at
// face value would keep the run's one star from being stored.
const Kept kKept[] = {
    {"a first run", {}, 240, 1, 240, 1, true},
    {"a worse run",
     {{"housebest1", int_value(300)}, {"housestars1", int_value(2)}},
     240,
     1,
     300,
     2,
     false},
    {"more stars on a lower score",
     {{"housebest1", int_value(300)}, {"housestars1", int_value(1)}},
     240,
     2,
     300,
     2,
     false},
    {"a higher score with fewer stars",
     {{"housebest1", int_value(200)}, {"housestars1", int_value(3)}},
     250,
     1,
     250,
     3,
     true},
    {"the same run again",
     {{"housebest1", int_value(240)}, {"housestars1", int_value(1)}},
     240,
     1,
     240,
     1,
     false},
    {"over values the game never stores",
     {{"housebest1", int_value(-5)}, {"housestars1", int_value(9)}},
     100,
     1,
     100,
     1,
     true},
};

class KeptTest : public ::testing::TestWithParam<Kept> {};

TEST_P(KeptTest, BestAndStarsAreStoredOnlyWhenBeaten) {
    eng::set_log_quiet(true);
    const Kept& k = GetParam();
    auto e = make_test_engine(k.before);
    // No engine is passed, yet the result is read from e's settings, so the engine must be made
    // before this call.
    const progress::RunRecord r = progress::record_run(0, 1, k.score, k.stars);
    EXPECT_EQ(r.new_best, k.new_best);
    EXPECT_EQ(e->settings->get_int("housebest1"), k.best_after);
    EXPECT_EQ(e->settings->get_int("housestars1"), k.stars_after);
    // Only what was beaten is written.
    EXPECT_EQ(e->settings->has("housebest1"), k.before.count("housebest1") || k.new_best);
    EXPECT_FALSE(e->settings->has("joybest1"));
}

INSTANTIATE_TEST_SUITE_P(Runs, KeptTest, ::testing::ValuesIn(kKept),
                         [](const auto& tp) { return test_name(tp.param.what); });

TEST(StarsTest, ALevelOutsideTheChaptersKeepsNothing) {
    auto e = make_test_engine();
    // Levels run from 1 to 5 and chapters from 0 to 1; each pair breaks one of these bounds.
    for (auto [chapter, level] : {std::pair{0, 0}, {0, 6}, {2, 1}, {-1, 3}}) {
        EXPECT_FALSE(progress::record_run(chapter, level, 500, 3).new_best);
        EXPECT_EQ(progress::stars_of(chapter, level), 0);
    }
    // A stray key could be stored while stars_of still returns 0, so the whole store is checked.
    EXPECT_TRUE(e->settings->all().empty());
}

TEST(StarsTest, AChapterSumsItsOwnLevelsStars) {
    eng::set_log_quiet(true);
    auto e = make_test_engine({{"housestars1", int_value(3)},
                               {"housestars2", int_value(2)},
                               {"housestars5", int_value(3)},
                               {"housestars4", int_value(7)},  // no level has seven: none
                               {"joystars1", int_value(1)}});
    // Levels 1, 2 and 5 give 3 + 2 + 3. Level 3 has no key, and level 4's 7 is dropped rather than
    // capped.
    EXPECT_EQ(progress::chapter_stars(0), 8);
    EXPECT_EQ(progress::chapter_stars(1), 1);
}

TEST(StarsTest, TheLevelRecordKeysAreTheTwentyLevelsBestsAndStars) {
    for (const char* k : {"housebest1", "housestars5", "joybest3", "joystars1"})
        EXPECT_TRUE(progress::is_level_record_key(k)) << k;
    for (const char* k : {"housebest6", "housebest", "housecompleted", "XP", "joystars0"})
        EXPECT_FALSE(progress::is_level_record_key(k)) << k;
}

}  // namespace
