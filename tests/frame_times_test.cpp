#include "engine/render/frame_times.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(FrameTimes, PercentilesOfAKnownSpread) {
    eng::FrameTimes t;
    // 90 frames of 10 ms, 9 of 20 ms, one of 50 ms.
    for (int i = 0; i < 90; ++i) t.add(0.0101f);
    for (int i = 0; i < 9; ++i) t.add(0.0201f);
    t.add(0.0501f);
    struct Case {
        float part, ms;
    };
    for (const Case c : {Case{0.5f, 10.25f}, Case{0.9f, 10.25f}, Case{0.95f, 20.25f},
                         Case{0.99f, 20.25f}, Case{1.0f, 50.25f}, Case{0, 10.25f}})
        EXPECT_NEAR(t.percentile_ms(c.part), c.ms, 0.01f) << c.part;
    EXPECT_EQ(t.count(), 100);
}

TEST(FrameTimes, NothingOddBreaksIt) {
    eng::FrameTimes t;
    EXPECT_EQ(t.percentile_ms(0.5f), 0);  // no frames yet
    t.add(-1);
    t.add(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(t.count(), 0);
    t.add(30);  // a half-minute stall lands in the last bin
    EXPECT_NEAR(t.percentile_ms(0.5f), 100, 0.01f);
    EXPECT_NEAR(t.percentile_ms(7), 100, 0.01f);
}

}  // namespace
