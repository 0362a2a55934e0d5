#include "engine/render/ui_space.h"

#include <gtest/gtest.h>

namespace {

struct FitCase {
    const char* name;
    eng::Vec2 window;
    float scale;
};

class Fit : public ::testing::TestWithParam<FitCase> {};

// The 1920 by 1080 canvas keeps its scale on the window's tighter side; it
// grows along the other, so there are no bars to offset it.
TEST_P(Fit, ScalesToTheTighterSide) {
    const FitCase& c = GetParam();
    const eng::ScreenFit f({1920, 1080}, c.window);
    EXPECT_FLOAT_EQ(f.scale, c.scale);
    const eng::Vec2 p(300, 900);
    const eng::Vec2 back = f.to_canvas(f.to_screen(p));
    EXPECT_NEAR(back.x, p.x, 1e-3f);
    EXPECT_NEAR(back.y, p.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Windows, Fit,
                         ::testing::Values(FitCase{"same_shape", {1280, 720}, 2.0f / 3},
                                           FitCase{"wide", {2000, 720}, 2.0f / 3},
                                           FitCase{"tall", {960, 1080}, 0.5f},
                                           FitCase{"full_hd", {1920, 1080}, 1}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(Fit, NoReferenceOrNoWindowStillGivesAUsableFit) {
    const eng::ScreenFit none({0, 0}, {1280, 720});
    EXPECT_FLOAT_EQ(none.scale, 2.0f / 3);  // taken as the plain screen size
    const eng::ScreenFit closed({1920, 1080}, {0, 0});
    EXPECT_GT(closed.scale, 0);
    EXPECT_TRUE(std::isfinite(closed.to_canvas({10, 10}).x));
}

TEST(Popup, SwellsAndSettlesOnlyWithinItsState) {
    EXPECT_EQ(eng::popup_scale(0), 1);
    EXPECT_GT(eng::popup_scale(0.3f), 1.3f);
    EXPECT_LT(eng::popup_scale(0.99f), 1.05f);
    EXPECT_EQ(eng::popup_scale(1), 1);  // finished
    EXPECT_EQ(eng::popup_scale(-0.1f), 1);
    // No jump anywhere along the way.
    float last = 1;
    for (float t = 0; t < 1; t += 0.01f) {
        const float s = eng::popup_scale(t);
        EXPECT_LT(std::abs(s - last), 0.05f) << t;
        last = s;
    }
}

}  // namespace
