// How a start from the command line sets the game up: here, the chapter a
// level scene started straight away plays.
#include "app/launch_options.h"

#include <gmock/gmock.h>

#include <algorithm>

#include "engine/log.h"
#include "level/gameplay_handler.h"
#include "support/test_support.h"

namespace {

// One row is one start: `stored` goes into the settings before the launch options are applied,
// `scene` is what --scene would give, and the last two fields say what must be found afterwards.
struct SceneChapter {
    const char* what;
    int scene;
    eng::SettingValues stored;
    int chapter;  // what "chapter" holds afterwards; -1 for still absent
    bool logged;
};

class SceneChapterTest : public ::testing::TestWithParam<SceneChapter> {};

TEST_P(SceneChapterTest, ALevelSceneStartPlaysItsOwnChapter) {
    const SceneChapter& c = GetParam();
    auto e = make_game_test_engine(c.stored);
    // Cleared after the engine is built, so that only lines written while the options are applied
    // can count as the notice.
    eng::clear_log_lines();
    Options o;
    o.scene = c.scene;
    apply_launch_options(o, *e);
    // An absent key is tested with `has`, since get_int with its fallback of -1 would give the
    // same answer for an absent key as for a stored -1.
    if (c.chapter < 0)
        EXPECT_FALSE(e->settings->has("chapter")) << c.what;
    else
        EXPECT_EQ(e->settings->get_int("chapter", -1), c.chapter) << c.what;
    const auto& lines = eng::log_lines();
    // Both words must stand in the same line. Two separate lines, one naming the option and one
    // the chapter, would not count.
    const bool logged = std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("--scene") != std::string::npos && l.find("chapter") != std::string::npos;
    });
    EXPECT_EQ(logged, c.logged) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Starts, SceneChapterTest,
    ::testing::Values(
        SceneChapter{"joyland with no chapter stored", 3, {}, 1, true},
        SceneChapter{"joyland over house", 3, {{"chapter", int_value(0)}}, 1, true},
        SceneChapter{"joyland as stored", 3, {{"chapter", int_value(1)}}, 1, false},
        SceneChapter{"house over joyland", 2, {{"chapter", int_value(1)}}, 0, true},
        SceneChapter{"house over an out-of-range chapter", 2, {{"chapter", int_value(7)}}, 0, true},
        SceneChapter{"house with no chapter stored, which reads as house", 2, {}, -1, false},
        SceneChapter{"the menu leaves the chapter alone", 1, {{"chapter", int_value(1)}}, 1, false},
        SceneChapter{"the start-up scene too", 0, {}, -1, false}),
    [](const auto& tp) {
        // googletest takes only letters, digits and underscores in a parameter name, and no two
        // rows may share one, so "joyland over house" becomes "joyland_over_house". Two
        // descriptions that differ only in punctuation would clash.
        std::string n = tp.param.what;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// `--scene 3` on a fresh save: joyland's room with joyland's rules and events.
TEST(SceneChapterTest, JoylandStartedOnAFreshSavePlaysJoylandLevelOne) {
    auto e = make_game_test_engine();
    Options o;
    o.scene = 3;
    apply_launch_options(o, *e);
    ASSERT_TRUE(e->scenes.load_now(e->scene, o.scene));
    // The level gets a moment to run before its start event and first objective are read.
    run_seconds(*e, 0.2);
    Gameplay_Handler* gh = Gameplay_Handler::_instance.get();
    ASSERT_TRUE(gh);
    EXPECT_THAT(logged_events(*e), ::testing::ElementsAre("chapter_joyland_levelstart1"));
    EXPECT_THAT(gh->obj3text->text, ::testing::StartsWith("Helicopter 0/"));
}

// A --clock past what the clock can hold is refused like any other bad
// time, before anything converts it.
TEST(LaunchClockTest, OnlyARealTimeWithinTheClocksYearsIsTaken) {
    // The first three are well-formed dates in years that are refused; the fourth is in a good
    // year but names a day February never has.
    for (const char* t : {"2300-01-01T00:00:00", "1601-01-01T00:00:00", "9999-12-31T00:00:00",
                          "2026-02-30T10:00:00"}) {
        Options o;
        o.clock = t;
        std::string error;
        EXPECT_FALSE(check_launch_options(o, error)) << t;
        EXPECT_EQ(error, "--clock takes a local time such as 2026-12-31T23:50:00, not \"" +
                             std::string(t) + "\"");
    }
    Options o;
    // The last second of 2199 is still taken, so together with the 2300 case above this pins the
    // upper end from both sides.
    o.clock = "2199-12-31T23:59:59";
    std::string error;
    EXPECT_TRUE(check_launch_options(o, error)) << error;
}

TEST(LaunchScreenshotTest, AHeadlessRunRefusesAScreenshotItCouldNotTake) {
    Options o;
    o.headless = true;
    o.screenshot = "shot.png";
    std::string error;
    EXPECT_FALSE(check_launch_options(o, error));
    EXPECT_EQ(error,
              "--screenshot needs a window: a headless run draws nothing, so it would write no "
              "picture");
    // Only `headless` changes and the screenshot stays set, which shows that the refusal comes
    // from the two together and not from the screenshot alone.
    o.headless = false;
    EXPECT_TRUE(check_launch_options(o, error));
}

}  // namespace
