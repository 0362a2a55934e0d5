// The game's engine at play: a level's steady state, the bot at the
// controls, takes nothing from the heap. Frames where something happens (a
// piece breaks off, a sound starts, the level ends) may allocate; the dog
// running about, the routines waiting and the bodies resting may not.
#include <gtest/gtest.h>

#include <string>

#include "app/driver.h"
#include "app/session.h"
#include "engine/log.h"
#include "progress/keys.h"
#include "support/heap_count.h"

namespace {

struct Level {
    int chapter;  // 0 the house, 1 joyland
    int level;
    bool choices = false;  // with captions, high contrast and the toggled run on
};

class GameFrameTest : public testing::TestWithParam<Level> {};

TEST_P(GameFrameTest, SteadyFramesAllocateNothing) {
    const Level l = GetParam();
    eng::set_log_quiet(true);
    auto e = make_game_engine("", true, 7, eng::memory_settings());
    e->settings->set_int(keys::chapter.name, l.chapter);
    for (const keys::IntKey& k : {keys::Captions, keys::HighContrast, keys::RunToggle})
        if (l.choices) e->settings->set_int(k.name, 1);
    e->settings->set_int(l.chapter == 0 ? keys::Levelselected.name : keys::Levelselectedjoy.name,
                         l.level);
    e->scenes.load_now(e->scene, 2 + l.chapter);
    auto bot = make_autoplay_driver();
    constexpr float kFrame = 1.0f / 60.0f;
    // A second for the level to settle and the bot to pick its first target.
    for (int i = 0; i < 60; ++i) bot->before_frame(*e), e->frame(kFrame);

    int steady = 0;
    long long in_steady = 0, in_all = 0;
    for (int i = 0; i < 600; ++i) {
        const LevelMark was = level_mark(*e);
        const bool done = bot->finished();
        const long long before = heap_allocations();
        bot->before_frame(*e);
        e->frame(kFrame);
        const long long made = heap_allocations() - before;
        in_all += made;
        if (level_mark(*e) == was && bot->finished() == done) in_steady += made, ++steady;
    }
    // A good share of the frames are steady ones (the dog's touches begin
    // and end often), and the events between them do allocate: the count is
    // live and the steady frames are not a handful.
    EXPECT_GT(steady, 100);
    EXPECT_GT(in_all, 0);
    EXPECT_EQ(in_steady, 0) << "over " << steady << " steady frames";
    eng::set_log_quiet(false);
}

INSTANTIATE_TEST_SUITE_P(Levels, GameFrameTest,
                         testing::Values(Level{0, 1}, Level{0, 2}, Level{0, 3}, Level{0, 4},
                                         Level{0, 5}, Level{1, 1}, Level{1, 2}, Level{1, 3},
                                         Level{1, 4}, Level{1, 5}, Level{0, 3, true},
                                         Level{1, 1, true}),
                         [](const testing::TestParamInfo<Level>& tp) {
                             return std::string(tp.param.chapter == 0 ? "House" : "Joyland") +
                                    std::to_string(tp.param.level) +
                                    (tp.param.choices ? "WithChoices" : "");
                         });

}  // namespace
