// The complete panel's show, on house level 1 as shipped (stars at 150, 260,
// and 360 within 90 s): what a completed run keeps, the count-up over the
// score, the stars filling one by one with their chimes, and "New best!".
#include "level/complete_stars.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/scene_manager.h"
#include "level/broken_counters.h"
#include "level/gameplay_handler.h"
#include "level/level_manger.h"
#include "level/score_of_breaking_object.h"
#include "support/test_support.h"

namespace {

// Finishes house level 1 and checks both what is stored and what the complete panel shows.
// HouseLevel1 boots the engine and finds the panel, and complete_with() sets a score, meets the
// targets and steps until the panel opens. The kKept cases set a run against earlier results,
// another test fails the level, and the last one samples the panel frame by frame to time the
// count, the stars and the chimes. The two glyphs here tell a filled star from an empty one.
constexpr const char* kEarned = "\uf005";
constexpr const char* kToEarn = "\uf006";

struct HouseLevel1 {
    std::unique_ptr<eng::Engine> e;
    Gameplay_Handler* gh = nullptr;
    eng::Object* panel = nullptr;

    explicit HouseLevel1(eng::SettingValues stored) {
        eng::set_log_quiet(true);
        stored.insert({{"chapter", int_value(0)}, {"Levelselected", int_value(1)}});
        e = make_game_test_engine(std::move(stored));
        e->scenes.load_now(e->scene, 2);
        run_frames(*e, 1);
        gh = Gameplay_Handler::_instance.get();
        // Stays null when there is no handler; a constructor cannot use ASSERT, so the tests check
        // for it themselves.
        panel = gh ? gh->Levelcomplete.get() : nullptr;
    }
    // Meets the level's objectives with `score` on the board, and runs
    // frames until the complete panel shows.
    void complete_with(int score) {
        // Set before the targets are met, so the level cannot complete with the old score.
        gh->scoreCount = score;
        size_t n = 0;
        // Each kind pairs a pointer to its running count with a Level_Manger member that holds the
        // target, so every count is set to exactly what this level asks.
        const BreakableKind* kinds = breakable_kinds(n);
        for (size_t i = 0; i < n; ++i)
            *kinds[i].counter = Level_Manger::instance.get()->*kinds[i].target;
        // Stops on the first frame the panel is up, so times measured afterwards start from its
        // opening. 200 frames is the limit.
        for (int f = 0; f < 200 && !panel->active_self(); ++f) run_frames(*e, 1);
        ASSERT_TRUE(panel->active_self());
    }
    eng::Text* text(const std::string& path) { return panel->find(path)->get<eng::Text>(); }
    // -1 stands for a key that was never stored, which keeps it apart from a stored 0.
    int stored(const char* key) { return e->settings->get_int(key, -1); }
};

struct Kept {
    const char* what;
    eng::SettingValues before;
    int score;
    int best_after, stars_after;
    bool new_best;
};

// 300 lies between 260 and 360 and earns two stars; 100 is under 150 and earns none. Best score
// and stars are kept separately: in the third case 300 replaces 100 while the three older stars
// stay.
const Kept kKept[] = {
    {"a first run", {}, 300, 300, 2, true},
    {"below the best",
     {{"housebest1", int_value(400)}, {"housestars1", int_value(1)}},
     300,
     400,
     2,
     false},
    {"above the best with fewer stars",
     {{"housebest1", int_value(100)}, {"housestars1", int_value(3)}},
     300,
     300,
     3,
     true},
    {"a star short", {}, 100, 100, 0, true},
};

class CompleteStarsKept : public ::testing::TestWithParam<Kept> {};

TEST_P(CompleteStarsKept, TheRunIsHeldToTheLevelsStarsAndStoredWhereItBeatsThem) {
    const Kept& k = GetParam();
    HouseLevel1 f(k.before);
    ASSERT_TRUE(f.panel);
    f.complete_with(k.score);
    EXPECT_EQ(f.stored("housebest1"), k.best_after);
    // A run without stars writes no star key at all, so the default comes back instead of 0.
    EXPECT_EQ(f.stored("housestars1"), k.stars_after == 0 ? -1 : k.stars_after);
    // Long enough for the count-up to end, as "New best!" appears only then.
    run_seconds(*f.e, 3);
    EXPECT_EQ(f.panel->find("NewBest")->active_self(), k.new_best);
    // The panel's own labels are as they always were.
    EXPECT_EQ(f.gh->completesoretxt->text, std::to_string(k.score));
    EXPECT_EQ(f.gh->completecointext->text, "500");
}

INSTANTIATE_TEST_SUITE_P(Runs, CompleteStarsKept, ::testing::ValuesIn(kKept),
                         [](const auto& tp) { return test_name(tp.param.what); });

TEST(CompleteStarsTest, AFailedRunKeepsNothing) {
    HouseLevel1 f({});
    ASSERT_TRUE(f.gh);
    // This score would earn two stars on a completed run, so an empty store is due to the failure
    // alone.
    f.gh->scoreCount = 300;
    f.gh->playerHealth = 0;
    run_seconds(*f.e, 2);
    ASSERT_TRUE(f.gh->Levelfailed->active_self());
    EXPECT_EQ(f.stored("housebest1"), -1);
    EXPECT_EQ(f.stored("housestars1"), -1);
}

TEST(CompleteStarsTest, TheScoreCountsUpThenTheStarsFillOneByOneEachWithItsChime) {
    HouseLevel1 f({});
    ASSERT_TRUE(f.panel);
    f.complete_with(300);  // two stars
    eng::Text* score = f.gh->completesoretxt.get();
    eng::Text* count = f.text("Score/ScoreCountUp");
    // Sounds played before this point are left out of the chimes gathered below.
    const size_t sounds_before = recorded_sound(*f.e).played.size();
    int last = -1;
    double t = 0, counted_at = -1, star1_at = -1, star2_at = -1;
    while (t < 3) {
        EXPECT_EQ(score->text, "300") << "the panel's own label holds the score at " << t;
        if (counted_at < 0) {
            EXPECT_FALSE(score->enabled());
            const int shown = std::stoi(count->text);
            EXPECT_GE(shown, last) << "the count never falls";
            EXPECT_LE(shown, 300);
            last = shown;
        }
        run_frames(*f.e, 1);
        t += 1.0 / 60;
        // The panel's own label coming back marks the end of the count; the counting label has to
        // be gone in that same frame.
        if (counted_at < 0 && score->enabled()) {
            counted_at = t;
            EXPECT_FALSE(count->enabled());
            EXPECT_TRUE(f.panel->find("NewBest")->active_self());
        }
        if (star1_at < 0 && f.text("StarRow/Star1")->text == kEarned) star1_at = t;
        if (star2_at < 0 && f.text("StarRow/Star2")->text == kEarned) star2_at = t;
    }
    // last starts at -1, so this proves that some number above zero was seen while counting.
    EXPECT_GT(last, 0) << "it counted";
    // 0.05 s is three frames at 60 a second.
    EXPECT_NEAR(counted_at, CompleteStars::kCountSeconds, 0.05);
    EXPECT_NEAR(star1_at, CompleteStars::kCountSeconds + CompleteStars::kStarGap, 0.05);
    EXPECT_NEAR(star2_at, CompleteStars::kCountSeconds + 2 * CompleteStars::kStarGap, 0.05);
    EXPECT_EQ(f.text("StarRow/Star3")->text, kToEarn) << "300 is short of the third";
    std::vector<std::string> chimes;
    const auto& played = recorded_sound(*f.e).played;
    for (size_t i = sounds_before; i < played.size(); ++i)
        if (played[i].clip.rfind("star_", 0) == 0) chimes.push_back(played[i].clip);
    // Comparing the whole list catches a missing, repeated or misplaced chime, and one for the
    // unearned third star.
    EXPECT_EQ(chimes, (std::vector<std::string>{"star_1", "star_2"}));
}

}  // namespace
