#include "engine/render/frame_pacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

eng::DrawQuality run(eng::FramePacer& p, float seconds, int frames) {
    eng::DrawQuality q = p.quality();
    for (int i = 0; i < frames; ++i) q = p.frame(seconds);
    return q;
}

TEST(FramePacer, VsyncedFramesKeepEverything) {
    eng::FramePacer p;
    const eng::DrawQuality q = run(p, 1.0f / 60, 600);
    EXPECT_TRUE(q.shadows);
    EXPECT_FLOAT_EQ(q.scale, 1);
}

// "smoothed edges, shadows soft 0.5 blocky": what a quality draws, for comparing and printing.
std::string drawn(const eng::DrawQuality& q) {
    return std::string(q.antialias ? "smoothed edges, " : "") +
           (q.shadows ? "shadows" : "no shadows") + (q.soft_shadows ? " soft " : " hard ") +
           std::to_string(q.scale) + (q.smooth ? " smooth" : " blocky");
}

// Each half second of slow frames gives up one step more, in the steps'
// order, and at the least it stays however long the frames stay slow.
TEST(FramePacer, SlowFramesGiveUpOneStepEachHalfSecondDownToTheLeast) {
    eng::FramePacer p;
    for (int step = 1; step <= eng::kLowestDrawStep; ++step)
        EXPECT_EQ(drawn(run(p, 1.0f / 20, 30)), drawn(eng::kDrawSteps[step])) << "step " << step;
    EXPECT_EQ(drawn(run(p, 1.0f / 20, 3000)), drawn(eng::kDrawSteps[eng::kLowestDrawStep]));
}

// Without shadows things float, so every other saving comes first: the
// shadows are off at the least step only.
TEST(FramePacer, TheShadowsAreTheLastThingGivenUp) {
    eng::FramePacer p;
    int half_seconds = 0;
    while (run(p, 1.0f / 20, 30).shadows && half_seconds < 100) ++half_seconds;
    EXPECT_EQ(half_seconds + 1, eng::kLowestDrawStep);
    EXPECT_EQ(drawn(p.quality()), drawn(eng::kDrawSteps[eng::kLowestDrawStep]));
}

TEST(FramePacer, QuickFramesClimbBackToEverything) {
    eng::FramePacer p;
    run(p, 1.0f / 20, 600);
    const eng::DrawQuality q = run(p, 1.0f / 200, 3000);
    EXPECT_TRUE(q.antialias);
    EXPECT_TRUE(q.shadows);
    EXPECT_TRUE(q.soft_shadows);
    EXPECT_FLOAT_EQ(q.scale, 1);
    EXPECT_TRUE(q.smooth);
}

// A machine that keeps up at some step before the last stays there and keeps
// its shadows: with hard-edged ones at full size, with soft ones at half, or
// with hard-edged ones at half while its frames miss 60 fps by less than a
// fifth.
TEST(FramePacer, AMachineThatKeepsUpBeforeTheLastStepKeepsItsShadows) {
    const struct {
        const char* name;
        float (*seconds)(const eng::DrawQuality&);  // a frame's time at that quality
        eng::DrawQuality lands;
    } cases[] = {
        {"unsmoothed edges",
         [](const eng::DrawQuality& q) { return q.antialias ? 1.0f / 50 : 1.0f / 62; },
         eng::kDrawSteps[1]},
        {"hard edges at full size",
         [](const eng::DrawQuality& q) { return q.soft_shadows ? 1.0f / 50 : 1.0f / 62; },
         eng::kDrawSteps[2]},
        {"half size",
         [](const eng::DrawQuality& q) { return q.scale == 1 ? 1.0f / 40 : 1.0f / 62; },
         eng::kDrawSteps[3]},
        {"half size, hard edges, a little slow",
         [](const eng::DrawQuality& q) { return q.scale == 1 ? 1.0f / 40 : 1.0f / 54; },
         eng::kDrawSteps[5]},
    };
    for (const auto& c : cases) {
        eng::FramePacer p;
        eng::DrawQuality q = p.quality();
        int shadowless = 0;
        for (int i = 0; i < 60 * 60; ++i) {
            q = p.frame(c.seconds(q));
            if (!q.shadows) ++shadowless;
        }
        EXPECT_EQ(shadowless, 0) << c.name;
        EXPECT_EQ(q.antialias, c.lands.antialias) << c.name;
        EXPECT_EQ(q.soft_shadows, c.lands.soft_shadows) << c.name;
        EXPECT_FLOAT_EQ(q.scale, c.lands.scale) << c.name;
        EXPECT_EQ(q.smooth, c.lands.smooth) << c.name;
    }
}

// A machine that manages 80 fps without shadows and 45 with them must not
// switch them on and off every half second.
TEST(FramePacer, AClimbThatProvesTooSlowWaitsBeforeTheNextTry) {
    eng::FramePacer p;
    int changes = 0;
    bool shadows = true;
    for (int i = 0; i < 60 * 60; ++i) {
        const eng::DrawQuality q = p.frame(shadows ? 1.0f / 45 : 1.0f / 80);
        if (q.shadows != shadows) ++changes;
        shadows = q.shadows;
    }
    EXPECT_LE(changes, 2 * 60 * 60 / 600 + 1);  // at most a try every ten seconds
    EXPECT_GE(changes, 2);                      // but it does try again
}

// The same machine over half an hour: each try that fails makes the next one
// wait twice as long, up to five minutes.
TEST(FramePacer, EachFailedClimbWaitsTwiceAsLongUpToFiveMinutes) {
    eng::FramePacer p;
    std::vector<int> tries;  // frames at which the shadows came back on
    bool shadows = true;
    for (int i = 0; i < 60 * 60 * 30; ++i) {
        const eng::DrawQuality q = p.frame(shadows ? 1.0f / 40 : 1.0f / 80);
        if (q.shadows && !shadows) tries.push_back(i);
        shadows = q.shadows;
    }
    ASSERT_GE(tries.size(), 6u);
    for (size_t k = 1; k < tries.size(); ++k) {
        const int gap = tries[k] - tries[k - 1];
        const int wait = std::min(600 << k, 18000);
        EXPECT_GE(gap, wait) << "try " << k;
        EXPECT_LE(gap, wait + 120) << "try " << k;
    }
}

// A climb that holds starts the waits afresh: a later slow spell costs ten
// seconds again, not the long wait of the failures before it.
TEST(FramePacer, AClimbThatHoldsStartsTheWaitsAfresh) {
    eng::FramePacer p;
    bool shadows = true;
    for (int i = 0; i < 60 * 60 * 5; ++i) {  // five minutes on the edge
        shadows = p.frame(shadows ? 1.0f / 40 : 1.0f / 80).shadows;
    }
    run(p, 1.0f / 200, 60 * 60 * 6);  // then quick, for longer than the longest wait
    ASSERT_TRUE(p.quality().antialias);
    run(p, 1.0f / 40, 30);  // one slow spell
    ASSERT_FALSE(p.quality().antialias);
    const eng::DrawQuality back = run(p, 1.0f / 200, 600 + 60);
    EXPECT_TRUE(back.antialias);
}

// Shaders are compiled the first time they draw: a new level starts with a
// few slow frames, which must not cost the shadows.
TEST(FramePacer, AFewSlowFramesAmongQuickOnesChangeNothing) {
    eng::FramePacer p;
    for (int i = 0; i < 600; ++i) {
        const eng::DrawQuality q = p.frame(i % 30 < 10 ? 0.2f : 1.0f / 70);
        ASSERT_TRUE(q.shadows) << "frame " << i;
        ASSERT_FLOAT_EQ(q.scale, 1) << "frame " << i;
    }
}

TEST(FramePacer, OneLongPauseChangesNothing) {
    eng::FramePacer p;
    run(p, 1.0f / 60, 100);
    p.frame(5.0f);  // the window was dragged
    const eng::DrawQuality q = run(p, 1.0f / 60, 29);
    EXPECT_TRUE(q.shadows);
    EXPECT_FLOAT_EQ(q.scale, 1);
}

// Under vsync a frame lasts at least the display's period, however quick the
// drawing: frames that keep up with the display keep everything, and after a
// slow spell they climb back, on any refresh rate.
TEST(FramePacer, UnderVsyncFramesThatKeepUpWithTheDisplayKeepOrWinBackEverything) {
    for (const int hz : {30, 50, 60, 75}) {
        const float period = 1.0f / float(hz);
        eng::FramePacer p;
        p.set_vsync_period(period);
        EXPECT_EQ(run(p, period, 600).scale, 1) << hz << " Hz, on time";
        EXPECT_TRUE(p.quality().antialias) << hz << " Hz, on time";

        const eng::DrawQuality missed = run(p, 2 * period, 30);  // each misses a refresh
        EXPECT_FALSE(missed.antialias) << hz << " Hz, missing refreshes";
        const eng::DrawQuality back = run(p, period, 60 * 60);
        EXPECT_TRUE(back.antialias) << hz << " Hz, on time again";
        EXPECT_FLOAT_EQ(back.scale, 1) << hz << " Hz, on time again";
    }
}

// Without vsync the display's period says nothing: frames a little slower
// than a 60 Hz display's still give something up.
TEST(FramePacer, WithoutVsyncFramesJustUnder60FpsGiveUpTheSmoothedEdges) {
    eng::FramePacer unsynced;
    EXPECT_FALSE(run(unsynced, 1.0f / 57, 30).antialias);
    eng::FramePacer synced;
    synced.set_vsync_period(1.0f / 50);
    EXPECT_TRUE(run(synced, 1.0f / 52, 30).antialias);
}

}  // namespace
