// The level's display countdown: start, ticks by frame time, rendering,
// the time scale and a timer without a label.
#include "level/timer.h"

#include <gmock/gmock.h>

#include <string>

#include "engine/engine.h"
#include "engine/object.h"
#include "support/test_support.h"

namespace {

struct FormatCase {
    float seconds;
    const char* shown;
};

class TimerFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(TimerFormatTest, ShowsMinutesAndRoundedSeconds) {
    EXPECT_EQ(Timer::format(GetParam().seconds), GetParam().shown) << GetParam().seconds;
}

INSTANTIATE_TEST_SUITE_P(Renderings, TimerFormatTest,
                         ::testing::Values(FormatCase{125.4f, "02:05"}, FormatCase{59.7f, "01:00"},
                                           FormatCase{59.4f, "00:59"}, FormatCase{60.2f, "01:00"},
                                           FormatCase{119.5f, "02:00"}, FormatCase{600, "10:00"},
                                           FormatCase{599.5f, "10:00"}, FormatCase{599.4f, "09:59"},
                                           FormatCase{0.4f, "00:00"}, FormatCase{0, "00:00"},
                                           FormatCase{-75, "00:00"}),
                         [](const auto& tp) { return "At" + test_name(tp.param.seconds); });

TEST(TimerFormat, NeverShowsSixtySecondsAnywhereInTheTenMinutes) {
    // Every hundredth of a second of the countdown: the seconds stay 00 to
    // 59, and the shown time never goes up as the count goes down.
    std::string last = Timer::format(600);
    for (int cs = 60000; cs >= 0; --cs) {
        const std::string shown = Timer::format(float(cs) / 100.0f);
        ASSERT_EQ(shown.size(), 5u) << cs;
        ASSERT_LT(std::stoi(shown.substr(3)), 60) << shown << " at " << cs / 100.0 << " s";
        ASSERT_LE(shown, last) << cs / 100.0 << " s";
        last = shown;
    }
}

class TimerTest : public EngineTest {
  protected:
    eng::Object* hud = scene().create("Timer");
    eng::Text* label = hud->add<eng::Text>();
    Timer* timer = nullptr;
    void make(bool with_label = true) {
        timer = hud->add<Timer>();
        if (with_label) timer->timerText = label;
    }
};

TEST_F(TimerTest, FirstTickReplacesTheStartTextAtOnce) {
    Timer::time = 3;
    make();
    frames(1);
    EXPECT_EQ(label->text, "10:00") << "600 s less one frame, to the nearest second";
    EXPECT_NEAR(Timer::time, 600 - 1.0f / 60, 1e-4);
}

TEST_F(TimerTest, EachTickTakesAWholeFrameTimeOff) {
    make();
    frames(1);
    // Frames of 1/60 s are shorter than the 0.02667 s interval, so some
    // frames have no tick and the shown time falls slower than real time.
    seconds(6);
    const float fallen = 600 - Timer::time;
    EXPECT_LT(fallen, 5.0f);
    EXPECT_GT(fallen, 3.0f);
    EXPECT_EQ(label->text, Timer::format(Timer::time));
}

TEST_F(TimerTest, StandsStillWhileTheGameIsPaused) {
    make();
    frames(2);
    const float before = Timer::time;
    eng::set_time_scale(0);
    seconds(3);
    EXPECT_FLOAT_EQ(Timer::time, before);
    eng::set_time_scale(1);
    frames(3);
    EXPECT_LT(Timer::time, before);
}

TEST_F(TimerTest, ScaledFramesTakeMoreOffEachTick) {
    make();
    frames(1);
    eng::set_time_scale(1.5f);
    const float before = Timer::time;
    frames(12);
    // Every tick takes off one scaled frame time (1.5 / 60 s), however many ticks there were.
    const float ticks = (before - Timer::time) / (1.5f / 60);
    EXPECT_GT(ticks, 5.5f);
    EXPECT_NEAR(ticks, std::round(ticks), 0.05) << "near 600 a float keeps about 4 decimals";
}

TEST_F(TimerTest, WithoutALabelNothingIsScheduledAndTheTimeStays) {
    Timer::time = 42;
    make(false);
    frames(30);
    EXPECT_FLOAT_EQ(Timer::time, 42);
    EXPECT_EQ(scene().routine_count(), 0u);
}

TEST_F(TimerTest, EveryStartSetsTheSharedTimeBackTo600) {
    make();
    seconds(2);
    eng::Object* other = scene().create("Other");
    Timer* second = other->add<Timer>();
    second->timerText = other->add<eng::Text>();
    frames(1);
    EXPECT_GT(Timer::time, 599.9f);
}

}  // namespace
