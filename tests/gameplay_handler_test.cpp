// The level controller: start, the objective routine, complete and failed,
// pause, restart and home.
#include "level/gameplay_handler.h"

#include <gmock/gmock.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics/colliders.h"
#include "level/booster.h"
#include "level/broken_counters.h"
#include "level/level_manger.h"
#include "scenes/common.h"
#include "scenes/level_hud.h"
#include "support/test_support.h"

using ::testing::Contains;
using ::testing::ElementsAre;

namespace {

// A level scene of our own: five levels (targets from `targets`), two dogs.
struct LevelFixture {
    // The engine owns the scene and everything in it. The raw pointers below point into that
    // scene, so a test that loads another one must not use them afterwards.
    std::unique_ptr<eng::Engine> e;
    Gameplay_Handler* gh = nullptr;
    std::vector<eng::Object*> levels, dogs;

    // Builds the whole level between begin_build and end_build. Level start has already happened
    // when the constructor returns: tests read the active level, the dog and the logged start
    // event straight away. Whatever start depends on, such as stored settings, health or drain,
    // must therefore be passed in here rather than set later.
    explicit LevelFixture(eng::SettingValues stored, int target = 1, float health = 100,
                          float drain = 200) {
        e = make_test_engine(std::move(stored));
        eng::Scene& s = e->scene;
        s.begin_build();
        build_sound_manager(s);
        for (int i = 0; i < 2; ++i) {
            eng::Object* d = s.create("Dog" + std::to_string(i));
            // Dogs and levels are built inactive, so one that is active later was switched on by
            // the level controller.
            d->set_active(false);
            dogs.push_back(d);
        }
        for (int i = 0; i < 5; ++i) {
            eng::Object* lv = s.create("Level" + std::to_string(i + 1));
            lv->set_active(false);
            eng::Object* spawn = s.create("Spawn", lv);
            // Each level has its own spawn point, ten metres further along x, so a dog's position
            // tells which level placed it: level 2 has index 1 and puts its dog at x = 10.
            spawn->set_position({float(i) * 10, 0, 5});
            spawn->set_euler_angles({0, 90, 0});
            Level_Manger* lm = lv->add<Level_Manger>();
            lm->player_spawn = spawn;
            // Every kind of target gets the same count, so a test can meet or miss them all
            // without knowing which three kinds its level asks for.
            lm->plantcount = lm->pumpkincount = lm->giftcount = target;
            lm->watermeloncount = lm->barrelcount = lm->helicoptercount = target;
            lm->deercount = target;
            levels.push_back(lv);
        }
        eng::Object* o = s.create("Gameplay_Handler");
        gh = o->add<Gameplay_Handler>();
        for (auto* d : dogs) gh->Dog.push_back(d);
        for (auto* l : levels) gh->level.push_back(l);
        gh->playerHealth = health;
        gh->decreasePerMinute = drain;
        gh->breakinSounds = {eng::silent_clip("b", 0.1f)};
        gh->completelevel = eng::silent_clip("complete", 0.5f);
        build_level_hud(s, *gh);
        s.end_build();
    }
    void seconds(double t) { run_seconds(*e, t); }
    int xp() { return e->settings->get_int("XP"); }
    std::vector<std::string> events() { return logged_events(*e); }
    // Meets the fixture's default target of 1; with a target of 2 or 5 the counters must be set by
    // hand. Call it after the fixture is built, because level start sets the counters back to
    // zero.
    void meet_targets() {
        BrokenCounters::plant = BrokenCounters::pumpkin = BrokenCounters::gift = 1;
        BrokenCounters::watermelon = BrokenCounters::barrel = BrokenCounters::helicopter = 1;
        BrokenCounters::deer = 1;
    }
};

// Settings for a run in the house: the level chosen, the stored progress and the balance. Level
// numbers count from 1, while the fixture's levels vector counts from 0.
eng::SettingValues house(int level, int open = 2, int xp = 0) {
    return {{"chapter", int_value(0)},
            {"Levelselected", int_value(level)},
            {"levelonweropen", int_value(open)},
            {"XP", int_value(xp)}};
}

// A case's name from its description, spaces and signs as underscores.
auto named_by_what = [](const auto& tp) {
    // GoogleTest accepts only letters, digits and underscores in a case's name: "level -1" becomes
    // "level__1". Two descriptions that differ only in signs would end up with the same name,
    // which GoogleTest refuses.
    std::string n = tp.param.what;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
};

// The stored level counts from 1 and the stored dog from 0: level 2 is levels[1], dog 1 is
// dogs[1]. The position and the 90 degree turn are those of that level's spawn point.
TEST(LevelStartTest, ActivatesTheChosenLevelAndPlacesTheChosenDog) {
    LevelFixture f(
        {{"chapter", int_value(1)}, {"Levelselectedjoy", int_value(2)}, {"dog", int_value(1)}});
    EXPECT_FALSE(f.levels[0]->active_self());
    EXPECT_TRUE(f.levels[1]->active_self());
    EXPECT_EQ(Level_Manger::instance->object(), f.levels[1]);
    EXPECT_FALSE(f.dogs[0]->active_self());
    EXPECT_TRUE(f.dogs[1]->active_self());
    EXPECT_NEAR(f.dogs[1]->position().x, 10, 1e-4);
    EXPECT_NEAR(f.dogs[1]->euler_angles().y, 90, 1e-2);
    EXPECT_THAT(f.events(), ElementsAre("chapter_joyland_levelstart2"));
}

// The counters are static and outlive an engine, so they are set before the fixture is built, and
// it is the level's start that has to clear them. The combo run is left at 3.
TEST(LevelStartTest, ClearsTheCountersButNotTheComboRun) {
    BrokenCounters::plant = 4;
    BrokenCounters::sameObjectBreakingCount = 3;
    LevelFixture f(house(1));
    EXPECT_EQ(BrokenCounters::plant, 0);
    EXPECT_EQ(BrokenCounters::sameObjectBreakingCount, 3);
}

// One set of stored values with at least one out of range. `level` and `dog` are indices from 0 of
// the objects that should be active, and `events` is the complete expected log, empty for a
// chapter that is neither house nor joyland.
struct OutOfRange {
    const char* what;
    eng::SettingValues stored;
    size_t level, dog;
    std::vector<std::string> events;
};

class OutOfRangeTest : public ::testing::TestWithParam<OutOfRange> {};

TEST_P(OutOfRangeTest, PlaysLevelOneWithDogZeroAndKeepsTheStoredValues) {
    const OutOfRange& c = GetParam();
    // Log lines outlast a single test, so without this a message left by an earlier case could
    // satisfy the check below.
    eng::clear_log_lines();
    LevelFixture f(c.stored);
    // The dog 12 case has a valid level, index 1, so no fallback message is expected there.
    if (c.level == 0) {
        EXPECT_THAT(eng::log_lines(), Contains(::testing::HasSubstr("playing level 1"))) << c.what;
    }
    for (size_t i = 0; i < f.levels.size(); ++i)
        EXPECT_EQ(f.levels[i]->active_self(), i == c.level) << c.what;
    for (size_t i = 0; i < f.dogs.size(); ++i)
        EXPECT_EQ(f.dogs[i]->active_self(), i == c.dog) << c.what;
    EXPECT_EQ(f.events(), c.events) << c.what;
    // The fallback applies to this run only: the odd values stay in the settings as they were
    // stored.
    for (auto& [k, v] : c.stored) EXPECT_EQ(f.e->settings->get_int(k), v.i) << c.what;
    f.seconds(1);  // and it runs
}

INSTANTIATE_TEST_SUITE_P(
    StoredValues, OutOfRangeTest,
    ::testing::Values(
        OutOfRange{
            "chapter 7", {{"chapter", int_value(7)}, {"Levelselected", int_value(2)}}, 0, 0, {}},
        OutOfRange{"level 9",
                   {{"chapter", int_value(0)}, {"Levelselected", int_value(9)}},
                   0,
                   0,
                   {"chapter_house_levelstart1"}},
        OutOfRange{
            "level absent", {{"chapter", int_value(0)}}, 0, 0, {"chapter_house_levelstart1"}},
        OutOfRange{"level -1",
                   {{"chapter", int_value(1)}, {"Levelselectedjoy", int_value(-1)}},
                   0,
                   0,
                   {"chapter_joyland_levelstart1"}},
        OutOfRange{"level 6",
                   {{"chapter", int_value(1)}, {"Levelselectedjoy", int_value(6)}},
                   0,
                   0,
                   {"chapter_joyland_levelstart1"}},
        OutOfRange{
            "dog 12",
            {{"chapter", int_value(0)}, {"Levelselected", int_value(2)}, {"dog", int_value(12)}},
            1,
            0,
            {"chapter_house_levelstart2"}}),
    named_by_what);

// A level scene entered with no level chosen, or one it has no object for,
// is level 1 throughout: its objectives, its completion and what it opens.
struct Unchosen {
    const char* what;
    eng::SettingValues stored;
    // The three objective labels as first shown, with nothing broken yet and a target of 2.
    const char* objectives[3];
    std::vector<std::string> events;
    // The setting that holds this chapter's progress; the other chapter has its own.
    const char* open_key;
};

class UnchosenLevelTest : public ::testing::TestWithParam<Unchosen> {};

TEST_P(UnchosenLevelTest, PlaysLevelOnesObjectivesAndCanBeWon) {
    const Unchosen& c = GetParam();
    LevelFixture f(c.stored, 2);
    // The objective routine passes about ten times a second, so 0.15 s is enough for one pass to
    // fill in the labels.
    f.seconds(0.15);
    EXPECT_THAT((std::vector<std::string>{f.gh->obj1text->text, f.gh->obj2text->text,
                                          f.gh->obj3text->text}),
                ElementsAre(c.objectives[0], c.objectives[1], c.objectives[2]))
        << c.what;
    // Level 1 asks for gift boxes in the house and helicopters in joyland. Setting all four
    // counters meets either chapter's objectives.
    BrokenCounters::plant = BrokenCounters::pumpkin = BrokenCounters::gift = 2;
    BrokenCounters::helicopter = 2;
    // Up to a tenth of a second for the pass that notices, then the one second wait before the
    // panel, and a little to spare.
    f.seconds(1.2);
    EXPECT_TRUE(f.gh->completed()) << c.what;
    EXPECT_TRUE(f.gh->Levelcomplete->active_self()) << c.what;
    EXPECT_EQ(f.events(), c.events) << c.what;
    // None of the cases stores any progress, so the key reads 0 beforehand and winning level 1
    // raises it to 1.
    EXPECT_EQ(f.e->settings->get_int(c.open_key), 1) << c.what << ": level 2 opens";
}

INSTANTIATE_TEST_SUITE_P(
    StoredValues, UnchosenLevelTest,
    ::testing::Values(Unchosen{"house, no level chosen",
                               {},
                               {"Plant 0/2", "Pumpkin 0/2", "GiftBox 0/2"},
                               {"chapter_house_levelstart1", "chapter_house_levelcomplete1"},
                               "levelonweropen"},
                      Unchosen{"house, level 0",
                               {{"chapter", int_value(0)}, {"Levelselected", int_value(0)}},
                               {"Plant 0/2", "Pumpkin 0/2", "GiftBox 0/2"},
                               {"chapter_house_levelstart1", "chapter_house_levelcomplete1"},
                               "levelonweropen"},
                      Unchosen{"joyland, level 9",
                               {{"chapter", int_value(1)}, {"Levelselectedjoy", int_value(9)}},
                               {"Plant 0/2", "Pumpkin 0/2", "Helicopter 0/2"},
                               {"chapter_joyland_levelstart1", "chapter_joyland_levelcomplete1"},
                               "leveljoyopen"}),
    named_by_what);

// Draining 6000 a minute takes (1/60) * 6000 / 60, about 1.67, in each pass. A health of 1 is gone
// at the first one, and the rest of the time is for the failure panel's delay.
TEST(UnchosenLevelTest, FailingLogsLevelOne) {
    LevelFixture f({{"chapter", int_value(0)}, {"Levelselected", int_value(6)}}, 1, 1, 6000);
    f.seconds(1.5);
    EXPECT_TRUE(f.gh->Levelfailed->active_self());
    EXPECT_THAT(f.events(), ElementsAre("chapter_house_levelstart1", "chapter_house_levelfailed1"));
}

// A boost's routine dies with its scene, before it can clear the flag: a
// level left or restarted mid-boost must not leave the next one smashing.
TEST(LevelStartTest, ABoostCutShortByARestartIsOverInTheNewLevel) {
    auto e = make_game_test_engine({{"chapter", int_value(0)}, {"Levelselected", int_value(1)}});
    ASSERT_TRUE(e->scenes.load_now(e->scene, 2));
    // The controller and its dogs are looked up only after a frame has run in the loaded scene.
    run_frames(*e, 1);
    Gameplay_Handler* gh = Gameplay_Handler::_instance.get();
    eng::Object* dog = nullptr;
    for (auto& d : gh->Dog)
        if (d->active_self()) dog = d.get();
    ASSERT_TRUE(dog);
    booster* b = e->scene.find_all<booster>().at(0);
    // Calls the trigger's handler directly with the dog's collider, so the test needn't steer the
    // dog to the booster.
    b->on_trigger_begin(*dog->get<eng::CapsuleCollider>());
    run_seconds(*e, 2);
    // Makes sure the boost is still running two seconds in; had it ended by itself, the restart
    // would prove nothing.
    ASSERT_TRUE(booster::booster_check);
    // The Ref turns false once its object is destroyed. Comparing addresses would not do, since
    // the new controller may be given the old one's memory.
    const eng::Ref<Gameplay_Handler> old = gh;
    gh->RestartJump();
    run_frames(*e, 2);
    // A new level controller (it may well sit where the old one was).
    ASSERT_FALSE(old) << "the old level controller is gone";
    ASSERT_TRUE(Gameplay_Handler::_instance) << "a new one runs the level";
    EXPECT_FALSE(booster::booster_check);
    // The time scale is global as well, so it has to be back to normal in the new level too.
    EXPECT_FLOAT_EQ(eng::time_scale(), 1);
}

TEST(ObjectiveRoutineTest, DrainsHealthOncePerPassByOneFrameTime) {
    // A target of 5 keeps the level from being completed while the health is measured.
    LevelFixture f(house(1), 5, 100, 600);
    f.seconds(1.0);
    // Ten passes a second, each taking one 1/60 s frame's worth of 600 a minute.
    const float per_pass = (1.0f / 60.0f) * 600.0f / 60.0f;
    // per_pass is 1/6, so ten passes leave about 98.33. The margin of two passes allows for where
    // the first and last one fall within the second.
    EXPECT_NEAR(f.gh->playerHealth, 100 - 10 * per_pass, 2 * per_pass);
    EXPECT_NEAR(f.gh->healthbar->fill_amount(), f.gh->playerHealth / 100, 1e-5);
}

// At 200 a minute one second costs only about 0.56 of the 150, so health stays well above 100 and
// the bar's fill, health / 100, has to be capped at 1.
TEST(ObjectiveRoutineTest, HealthAboveAHundredShowsAFullBar) {
    LevelFixture f(house(1), 5, 150, 200);
    f.seconds(1);
    EXPECT_GT(f.gh->playerHealth, 100);
    EXPECT_EQ(f.gh->healthbar->fill_amount(), 1.0f);
}

TEST(ObjectiveRoutineTest, ScoreLabelFollowsTheScore) {
    LevelFixture f(house(1), 5);
    f.gh->scoreCount = 1234;
    // The label is written by the routine's pass, not when the score changes, so time must run
    // before it is read.
    f.seconds(0.2);
    EXPECT_EQ(f.gh->gameplaytext->text, "1234");
}

// `level` is the level being won and `open` the stored progress before it.
struct Completion {
    int level, open;
    int stored_open;  // afterwards
};

class CompletionTest : public ::testing::TestWithParam<Completion> {};

TEST_P(CompletionTest, PaysFiveHundredAndOpensTheNextLevelOnlyFromTheHighestOpen) {
    const Completion c = GetParam();
    LevelFixture f(house(c.level <= 3 ? c.level : 1, c.open, 1000));
    // The fixture has three level objects; the stored level number is what counts.
    f.e->settings->set_int("Levelselected", c.level);
    f.meet_targets();
    f.seconds(1.3);
    EXPECT_TRUE(f.gh->Levelcomplete->active_self());
    // The 1000 stored at the start plus 500 for the win; the panel's label shows the balance after
    // the payment.
    EXPECT_EQ(f.xp(), 1500);
    EXPECT_EQ(f.gh->completecointext->text, "1500");
    EXPECT_EQ(f.e->settings->get_int("levelonweropen"), c.stored_open);
    EXPECT_THAT(f.events(), Contains("chapter_house_levelcomplete" + std::to_string(c.level)));
}

// Progress moves only when the level won is one above the stored number: winning 3 with 2 stored
// makes it 3, and 5 with 4 makes it 5. Replaying 1 or 2 leaves it alone, and so does winning 4
// with 2 stored, which would skip a level.
INSTANTIATE_TEST_SUITE_P(OpenLevels, CompletionTest,
                         ::testing::Values(Completion{3, 2, 3}, Completion{1, 2, 2},
                                           Completion{2, 2, 2}, Completion{5, 4, 5},
                                           Completion{5, 5, 5}, Completion{4, 2, 2}),
                         [](const auto& tp) {
                             return "level" + std::to_string(tp.param.level) + "_open" +
                                    std::to_string(tp.param.open);
                         });

// completed() turns true at the pass that sees the targets met, but the panel follows a second
// later: still hidden at 0.95 s, shown by 1.25 s.
TEST(CompletionTest, ShowsScoreAndLogsAfterThePanelWithinOneSecond) {
    LevelFixture f(house(2, 2, 0));
    f.gh->scoreCount = 77;
    f.meet_targets();
    f.seconds(0.15);  // the pass that sees the targets met
    EXPECT_TRUE(f.gh->completed());
    f.seconds(0.8);
    EXPECT_FALSE(f.gh->Levelcomplete->active_self());
    f.seconds(0.3);
    EXPECT_TRUE(f.gh->Levelcomplete->active_self());
    EXPECT_EQ(f.gh->completesoretxt->text, "77");
    EXPECT_EQ(f.events().back(), "chapter_house_levelcomplete2");
}

// Both chapters start with 2 stored, so a win written under the wrong chapter's key would show.
TEST(CompletionTest, JoylandCompletionOpensJoylandOnly) {
    LevelFixture f({{"chapter", int_value(1)},
                    {"Levelselectedjoy", int_value(3)},
                    {"leveljoyopen", int_value(2)},
                    {"levelonweropen", int_value(2)}});
    f.meet_targets();
    f.seconds(1.5);
    EXPECT_EQ(f.e->settings->get_int("leveljoyopen"), 3);
    EXPECT_EQ(f.e->settings->get_int("levelonweropen"), 2);
    EXPECT_EQ(f.events().back(), "chapter_joyland_levelcomplete3");
}

// Only 47 remain below the largest 32-bit int, so adding 500 has to stop at 2147483647 rather than
// turn negative.
TEST(CompletionTest, ABalanceAtTheTopOfTheRangeDoesNotWrapAround) {
    LevelFixture f(house(1, 2, 2147483600));
    f.meet_targets();
    f.seconds(1.5);
    EXPECT_EQ(f.xp(), 2147483647);
}

// Calls level_complete directly and leaves the targets unmet, so the routine adds no payment of
// its own: two calls, 500 each.
TEST(CompletionTest, ReplayingAndCompletingTwicePaysTwice) {
    LevelFixture f(house(1, 2, 0));
    f.gh->level_complete();
    f.gh->level_complete();
    f.seconds(1.2);
    EXPECT_EQ(f.xp(), 1000);
}

TEST(FailureTest, ShowsTheBalanceAndPaysNothing) {
    // At 600 a minute each pass takes 1/6, so a health of 0.5 is used up in three or four passes,
    // within the first half second.
    LevelFixture f(house(2, 2, 321), 5, 0.5f, 600);
    f.gh->scoreCount = 12;
    f.seconds(0.5);
    EXPECT_TRUE(f.gh->has_failed());
    f.seconds(1.2);
    EXPECT_TRUE(f.gh->Levelfailed->active_self());
    EXPECT_EQ(f.gh->failedcointext->text, "321");
    EXPECT_EQ(f.gh->failedscoretxt->text, "12");
    EXPECT_EQ(f.xp(), 321);
    EXPECT_EQ(f.events().back(), "chapter_house_levelfailed2");
    EXPECT_EQ(f.e->settings->get_int("levelonweropen"), 2);
}

// Completing doesn't stop the drain. The 0.01 left is less than the 0.056 one pass takes, so the
// next pass fails the level; the 500 already paid stays.
TEST(FailureTest, FailingAfterCompletingShowsBothPanels) {
    LevelFixture f(house(1, 2, 0), 1, 100, 200);
    f.meet_targets();
    f.seconds(1.5);
    ASSERT_TRUE(f.gh->Levelcomplete->active_self());
    f.gh->playerHealth = 0.01f;
    f.seconds(1.5);
    EXPECT_TRUE(f.gh->Levelfailed->active_self());
    EXPECT_EQ(f.events().back(), "chapter_house_levelfailed1");
    EXPECT_EQ(f.xp(), 500);
}

// Each pass takes 200 / 3600, about 0.056, so 100 health lasts some 1800 passes, roughly three
// minutes at ten passes a second.
TEST(FailureTest, AnIdleDogFailsWithinTwoToFiveMinutes) {
    LevelFixture f(house(1), 5, 100, 200);
    f.seconds(120);
    EXPECT_FALSE(f.gh->has_failed());
    f.seconds(180);
    EXPECT_TRUE(f.gh->has_failed());
}

TEST(PauseTest, PauseFreezesTheRoutinesAndResumeContinuesThem) {
    LevelFixture f(house(1, 2, 0));
    f.seconds(0.5);
    const float health = f.gh->playerHealth;
    // The targets are met just before the pause, so a single pass slipping through would start the
    // completion as well as drain health. That is why the health is compared exactly below.
    f.meet_targets();
    f.gh->pause();
    EXPECT_TRUE(f.gh->Levelpause->active_self());
    f.seconds(5);
    EXPECT_EQ(f.gh->playerHealth, health);
    EXPECT_FALSE(f.gh->Levelcomplete->active_self());
    f.gh->resume();
    EXPECT_FALSE(f.gh->Levelpause->active_self());
    f.seconds(1.3);
    EXPECT_TRUE(f.gh->Levelcomplete->active_self());
    EXPECT_LT(f.gh->playerHealth, health);
}

TEST(LeaveTest, HomeShowsTheInterstitialResetsTimeAndLoadsTheMenu) {
    LevelFixture f(house(1));
    // The fixture registers no scenes, so HomeJump needs a menu under index 1; the marker object
    // shows that its builder ran.
    f.e->scenes.add(1, "menu",
                    [](eng::Scene& s, const std::shared_ptr<void>&) { s.create("MenuMarker"); });
    // Pausing first gives HomeJump a stopped clock to put right; otherwise the scale would be 1
    // anyway.
    f.gh->pause();
    f.gh->HomeJump();
    EXPECT_EQ(eng::time_scale(), 1.0f);
    // The scene is looked at after one more frame, while the time scale is checked right after the
    // call.
    run_frames(*f.e, 1);
    EXPECT_EQ(f.e->scenes.current(), 1);
    EXPECT_NE(f.e->scene.find("MenuMarker"), nullptr);
    auto& calls = local_ads(*f.e).calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0]["call"], "preload_interstitial");
    EXPECT_EQ(calls[1]["call"], "show_interstitial");
    // The interstitial shown must be the ad unit that was preloaded.
    EXPECT_EQ(calls[0]["unit"], calls[1]["unit"]);
}

// A chapter's scene is its number plus 2. A chapter with no scene loads nothing, but its time
// scale is still reset.
struct Restart {
    int chapter;
    int scene;  // -1: none
};

class RestartTest : public ::testing::TestWithParam<Restart> {};

TEST_P(RestartTest, ResetsTheTimeScaleAndReloadsTheChaptersScene) {
    const Restart r = GetParam();
    LevelFixture f({{"chapter", int_value(r.chapter)},
                    {"Levelselected", int_value(1)},
                    {"Levelselectedjoy", int_value(1)}});
    // Both chapters' scenes are registered in every case, so loading the wrong one gives a wrong
    // index rather than no scene at all.
    for (int i : {2, 3})
        f.e->scenes.add(i, "level", [i](eng::Scene& s, const std::shared_ptr<void>&) {
            s.create("Scene" + std::to_string(i));
        });
    f.gh->pause();
    f.gh->RestartJump();
    EXPECT_EQ(eng::time_scale(), 1.0f);
    run_frames(*f.e, 1);
    EXPECT_EQ(f.e->scenes.current(), r.scene);
}

INSTANTIATE_TEST_SUITE_P(Chapters, RestartTest,
                         ::testing::Values(Restart{0, 2}, Restart{1, 3}, Restart{4, -1}),
                         [](const auto& tp) {
                             return "chapter" + std::to_string(tp.param.chapter);
                         });

TEST(ButtonsTest, BarksPlayOnTheSoundManagersEffectSource) {
    LevelFixture f(house(1));
    f.gh->barking = eng::silent_clip("bark", 0.2f);
    f.gh->barking_shoot = eng::silent_clip("bark_shoot", 0.2f);
    f.gh->attack_barking();
    f.gh->action_barking();
    f.gh->skip_btn_event();
    auto& played = recorded_sound(*f.e).played;
    // Read from the end of the list, so sounds recorded earlier don't matter. The skip button
    // comes after both barks, and the last entry is still the second bark: skipping logs an event
    // but plays nothing.
    ASSERT_GE(played.size(), 2u);
    EXPECT_EQ(played[played.size() - 2].clip, "bark");
    EXPECT_EQ(played.back().clip, "bark_shoot");
    EXPECT_EQ(played.back().source, "Sound");
    EXPECT_EQ(f.events().back(), "skip_button_click");
}

}  // namespace
