#include "engine/render/frame_pacer.h"

#include <gtest/gtest.h>

namespace {

float run(eng::FramePacer& p, float seconds, int frames) {
    float s = p.scale();
    for (int i = 0; i < frames; ++i) s = p.frame(seconds);
    return s;
}

TEST(FramePacer, VsyncedFramesKeepFullSize) {
    eng::FramePacer p;
    EXPECT_FLOAT_EQ(run(p, 1.0f / 60, 600), 1);
}

TEST(FramePacer, SlowFramesStepDownToHalfAndNoFurther) {
    eng::FramePacer p;
    const float after_a_second = run(p, 1.0f / 20, 60);
    EXPECT_LT(after_a_second, 1);
    EXPECT_GT(after_a_second, 0.5f);  // one step at a time, not all at once
    EXPECT_FLOAT_EQ(run(p, 1.0f / 20, 3000), 0.5f);
}

TEST(FramePacer, QuickFramesStepBackUpToFull) {
    eng::FramePacer p;
    run(p, 1.0f / 20, 600);
    EXPECT_FLOAT_EQ(run(p, 1.0f / 200, 3000), 1);
}

TEST(FramePacer, OneLongPauseDoesNotShrinkThePicture) {
    eng::FramePacer p;
    run(p, 1.0f / 60, 100);
    p.frame(5.0f);  // the window was dragged
    EXPECT_FLOAT_EQ(run(p, 1.0f / 60, 29), 1);
}

}  // namespace
