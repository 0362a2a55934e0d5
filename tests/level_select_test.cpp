// The level selection: open levels, the choice of a level, the hand-over and
// the rewarded play of a locked level.
#include <gmock/gmock.h>

#include "menu/menu_level_select_script.h"
#include "support/test_support.h"

namespace {

using ::testing::ElementsAre;

// Counts how often the next screen is shown.
struct Shown : eng::ComponentOf<Shown> {
    // Stays 0 while the object is kept inactive during the build, so a later value of 1 means
    // exactly one hand-over.
    int times = 0;
    void on_enable() override { ++times; }
};

class LevelSelectTest : public ::testing::Test {
  protected:
    // Null until open() runs. The raw pointers below belong to this engine's scene and are valid
    // only while it lives.
    std::unique_ptr<eng::Engine> engine;
    MenuLevelSelectScript* select = nullptr;
    eng::Object* screen = nullptr;
    eng::Object* next = nullptr;
    // Entry k is the lock of level k + 1. open() appends and never clears, so a test calls it
    // once.
    std::vector<eng::Object*> locks;

    // Five level buttons, each with its lock overlay as first child; the
    // screen is shown after the build unless `shown` is false.
    void open(eng::SettingValues keys = {}, bool shown = true, int buttons = 5) {
        engine = make_test_engine(std::move(keys));
        eng::Scene& s = engine->scene;
        // The build stays open until the buttons and NextScene are filled in, so that the script
        // starts with its fields complete.
        s.begin_build();
        next = s.create("Next");
        next->add<Shown>();
        next->set_active(false);
        screen = s.create("LevelSelect");
        screen->set_active(shown);
        select = screen->add<MenuLevelSelectScript>();
        for (int k = 1; k <= buttons; ++k) {
            eng::Object* b = s.create("Level" + std::to_string(k), screen);
            locks.push_back(s.create("Lock", b));
            // A second child after the lock: a script that switched off the wrong child would
            // leave the lock active, and the level would count as closed.
            s.create("Caption", b);
            select->LevelSelectButton.push_back(b);
        }
        select->NextScene = next;
        s.end_build();
        run_frames(*engine, 1);
    }
    // Gives zero-based positions, so {0, 1, 2} means that levels 1 to 3 are open. It looks at each
    // lock's own flag, which a hidden parent does not change.
    std::vector<int> open_buttons() const {
        std::vector<int> out;
        for (size_t k = 0; k < locks.size(); ++k)
            if (!locks[k]->active_self()) out.push_back(int(k));
        return out;
    }
    // Names no default for a missing key, so tests that must prove nothing was written ask has()
    // instead.
    int stored(const char* k) const { return engine->settings->get_int(k); }
    bool has(const char* k) const { return engine->settings->has(k); }
    void seconds(double s) { run_seconds(*engine, s); }
    // A video watched to the end; the first request of a run only loads one.
    void watch(int level, bool to_the_end = true) {
        // The first call starts the loading, the 1.1 seconds let it finish, and the second call
        // shows the video. The function returns void because a failed ASSERT leaves it by a plain
        // return.
        select->Showrewardad(level);
        seconds(1.1);
        select->Showrewardad(level);
        eng::LocalAds& ads = local_ads(*engine);
        ASSERT_TRUE(ads.showing_rewarded());
        if (to_the_end) {
            ads.complete_rewarded();
        } else {
            ads.close_rewarded();
        }
    }
};

// One row of the table: the settings before the screen opens, the zero-based buttons then
// unlocked, and the values of levelonweropen and leveljoyopen afterwards.
struct OpenCase {
    const char* what;
    eng::SettingValues keys;
    std::vector<int> open;
    int house_after, joy_after;
};

class OpenLevels : public LevelSelectTest, public ::testing::WithParamInterface<OpenCase> {};

// A stored value n opens n + 1 buttons, up to the number there are: 2 opens positions 0 to 2, 3
// opens 0 to 3, and 5 or 40 opens all five. Values below 2 are first raised to 2 and written back,
// for both chapters, whichever one is selected.
TEST_P(OpenLevels, TakesTheLocksOffTheOpenLevelsOfTheStoredChapter) {
    open(GetParam().keys);
    EXPECT_EQ(open_buttons(), GetParam().open);
    EXPECT_EQ(stored("levelonweropen"), GetParam().house_after);
    EXPECT_EQ(stored("leveljoyopen"), GetParam().joy_after);
}

// The last argument makes each row's text the test's name suffix, so the texts must be unique and
// contain only characters gtest accepts in names.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpenLevels,
    ::testing::Values(
        OpenCase{"FreshInstall", {}, {0, 1, 2}, 2, 2},
        OpenCase{"OneIsRaisedToTwo", {{"levelonweropen", int_value(1)}}, {0, 1, 2}, 2, 2},
        OpenCase{"ZeroIsRaisedToTwo", {{"levelonweropen", int_value(0)}}, {0, 1, 2}, 2, 2},
        OpenCase{"ThreeStays", {{"levelonweropen", int_value(3)}}, {0, 1, 2, 3}, 3, 2},
        OpenCase{"JoylandReadsItsOwnValue",
                 {{"chapter", int_value(1)},
                  {"leveljoyopen", int_value(4)},
                  {"levelonweropen", int_value(5)}},
                 {0, 1, 2, 3, 4},
                 5,
                 4},
        OpenCase{"FiveOpensAllFive", {{"levelonweropen", int_value(5)}}, {0, 1, 2, 3, 4}, 5, 2},
        OpenCase{"ALargerValueOpensEveryButtonAndNoMore",
                 {{"levelonweropen", int_value(40)}},
                 {0, 1, 2, 3, 4},
                 40,
                 2},
        OpenCase{"AnUnknownChapterOpensOnlyTheFirst", {{"chapter", int_value(7)}}, {0}, 2, 2}),
    [](const auto& i) { return std::string(i.param.what); });

TEST_F(LevelSelectTest, TappingHouseLevelTwoStoresItLogsItAndHandsOverAfterAFifth) {
    // The Joyland choice is stored beforehand so that the test can show a house tap leaves it
    // alone.
    open({{"Levelselectedjoy", int_value(4)}});
    select->SelectLevelowner(2);
    EXPECT_EQ(stored("Levelselected"), 2);
    EXPECT_EQ(stored("Levelselectedjoy"), 4);
    EXPECT_FALSE(has("chapter"));
    EXPECT_THAT(logged_events(*engine), ElementsAre("chapter_house_levelselect2"));
    // The two waits add up to 0.15 and then 0.25 seconds, one on each side of the 0.2 second
    // delay.
    seconds(0.15);
    EXPECT_FALSE(next->active_self());
    seconds(0.1);
    EXPECT_TRUE(next->active_self());
    EXPECT_FALSE(screen->active_self());
}

TEST_F(LevelSelectTest, TappingAJoylandLevelStoresItUnderItsOwnKey) {
    open({{"chapter", int_value(1)}});
    select->SelectLeveljoyland(3);
    EXPECT_EQ(stored("Levelselectedjoy"), 3);
    // The two chapters keep separate choices, so the house key must not even be created.
    EXPECT_FALSE(has("Levelselected"));
    EXPECT_THAT(logged_events(*engine), ElementsAre("chapter_joyland_levelselect3"));
}

TEST_F(LevelSelectTest, SeveralTapsWithinTheHandOverShowTheNextScreenOnceAndTheLastWins) {
    open();
    select->SelectLevelowner(1);
    // Still inside the 0.2 second delay of the first tap. The half second after the second tap is
    // long enough for a hand-over from either tap, so a second showing would be counted.
    seconds(0.1);
    select->SelectLevelowner(3);
    seconds(0.5);
    EXPECT_EQ(stored("Levelselected"), 3);
    EXPECT_EQ(next->get<Shown>()->times, 1);
    EXPECT_FALSE(screen->active_self());
}

TEST_F(LevelSelectTest, AWatchedVideoPlaysTheLockedHouseLevelOnceWithoutOpeningIt) {
    // With 2 stored, levels 1 to 3 are open, so level 5 is a locked one.
    open({{"levelonweropen", int_value(2)}});
    watch(5);
    EXPECT_EQ(stored("Levelselected"), 5);
    EXPECT_EQ(stored("chapter"), 0);
    EXPECT_EQ(stored("levelonweropen"), 2);
    // Unlike a tap on an open level, the rewarded play logs no level selection event.
    EXPECT_TRUE(logged_events(*engine).empty());
    seconds(0.25);
    EXPECT_TRUE(next->active_self());
    EXPECT_EQ(open_buttons(), (std::vector<int>{0, 1, 2}));
}

TEST_F(LevelSelectTest, AWatchedVideoInJoylandStoresTheJoylandLevelAndChapter) {
    // The house choice of 2 is there to be left untouched by the Joyland reward.
    open({{"chapter", int_value(1)}, {"Levelselected", int_value(2)}});
    watch(4);
    EXPECT_EQ(stored("Levelselectedjoy"), 4);
    EXPECT_EQ(stored("chapter"), 1);
    EXPECT_EQ(stored("Levelselected"), 2);
}

TEST_F(LevelSelectTest, TheFirstRequestOfARunHasNoVideoToShowYet) {
    open();
    select->Showrewardad(4);
    EXPECT_FALSE(local_ads(*engine).showing_rewarded());
}

TEST_F(LevelSelectTest, AVideoClosedEarlyChangesNothing) {
    open();
    // The wait that follows is longer than the hand-over delay, so a late switch to the next
    // screen would be noticed too.
    watch(4, false);
    seconds(0.5);
    EXPECT_FALSE(has("Levelselected"));
    EXPECT_FALSE(next->active_self());
}

TEST_F(LevelSelectTest, AVideoCompletedWhileTheScreenIsHiddenDoesNothingHere) {
    open({}, false);
    screen->set_active(true);
    // This request, made while the screen is visible, only starts a load. The screen is then
    // hidden, and the video is loaded, shown and completed through the ad service directly, so the
    // completion arrives while the script is disabled.
    select->Showrewardad(4);
    screen->set_active(false);
    eng::LocalAds& ads = local_ads(*engine);
    ads.request_rewarded("unit");
    seconds(1.1);
    ads.show_rewarded();
    ads.complete_rewarded();
    seconds(0.5);
    EXPECT_FALSE(has("Levelselected"));
    EXPECT_FALSE(next->active_self());
}

TEST_F(LevelSelectTest, AnUnknownChapterTakesNoVideoReward) {
    // The video can still be shown and completed for chapter 7, but neither choice is stored and
    // no hand-over begins.
    open({{"chapter", int_value(7)}});
    watch(4);
    seconds(0.5);
    EXPECT_FALSE(has("Levelselected"));
    EXPECT_FALSE(has("Levelselectedjoy"));
    EXPECT_FALSE(next->active_self());
}

// The completion handler follows the chapter stored when the screen appears.
TEST_F(LevelSelectTest, TheRewardFollowsTheChapterOfTheLatestShowing) {
    // The screen is built hidden with no chapter stored. Chapter 1 is set before the first
    // showing, so a handler chosen at build time would store the level under the house key.
    open({}, false);
    engine->settings->set_int("chapter", 1);
    screen->set_active(true);
    watch(5);
    EXPECT_EQ(stored("Levelselectedjoy"), 5);
    EXPECT_FALSE(has("Levelselected"));
}

TEST_F(LevelSelectTest, DestroyObjectRemovesTheObjectForGood) {
    open();
    eng::Object* hint = engine->scene.create("Hint", screen);
    // A Ref turns false once its object is gone, where a raw pointer could not be asked. The frame
    // before the check gives the removal time to happen.
    eng::Ref<eng::Object> ref = hint;
    select->DestroyObject(hint);
    run_frames(*engine, 1);
    EXPECT_FALSE(ref);
}

}  // namespace
