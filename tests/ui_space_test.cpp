/*
 * Checks the arithmetic that places the UI on a window and moves a popup line through its life.
 * ScreenFit is built from a reference size and a window size, and its two conversions must undo
 * each other. popup_look turns a time from 0 to 1 into scale, alpha and rise, and is sampled both
 * at chosen moments and along its whole length.
 */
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
    // There and back must give the same canvas point; the tolerance covers float rounding.
    const eng::Vec2 back = f.to_canvas(f.to_screen(p));
    EXPECT_NEAR(back.x, p.x, 1e-3f);
    EXPECT_NEAR(back.y, p.y, 1e-3f);
}

// The scale is the smaller of the two ratios. For "wide" they are 2000 / 1920 = 1.04 and 720 /
// 1080 = 0.67, so the height decides; for "tall" 960 / 1920 = 0.5 beats 1.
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
    // Converting to the canvas undoes the scale, so a scale of 0 for a window without a size would
    // give an infinite or undefined position.
    EXPECT_TRUE(std::isfinite(closed.to_canvas({10, 10}).x));
}

TEST(Popup, SwellsFloatsUpAndFadesWithinItsState) {
    const eng::PopupLook start = eng::popup_look(0);
    EXPECT_EQ(start.scale, 1);
    EXPECT_EQ(start.alpha, 1);
    EXPECT_EQ(start.rise, 0);
    EXPECT_GT(eng::popup_look(0.2f).scale, 1.3f);
    EXPECT_EQ(eng::popup_look(0.4f).alpha, 1) << "readable for a while";
    EXPECT_LT(eng::popup_look(0.95f).alpha, 0.05f);
    EXPECT_GT(eng::popup_look(0.95f).rise, 100);
    EXPECT_EQ(eng::popup_look(1).alpha, 0) << "a finished line is gone";
    // A time just before the start must look like the start itself, not be extrapolated backwards.
    const eng::PopupLook before = eng::popup_look(-0.1f);
    EXPECT_EQ(before.scale, 1);
    EXPECT_EQ(before.alpha, 1);
    EXPECT_EQ(before.rise, 0);
    // No jump anywhere along the way: it only ever rises and fades further.
    eng::PopupLook last = start;
    for (float t = 0.01f; t < 1; t += 0.01f) {
        const eng::PopupLook l = eng::popup_look(t);
        // Scale may go either way, since it swells early on, so only its change per step of 0.01
        // is bounded.
        EXPECT_LT(std::abs(l.scale - last.scale), 0.05f) << t;
        EXPECT_LE(l.alpha, last.alpha) << t;
        EXPECT_GE(l.rise, last.rise) << t;
        last = l;
    }
}

}  // namespace
