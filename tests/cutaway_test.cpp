#include "engine/render/cutaway.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "support/test_support.h"

namespace {

// A box and what the function under test should say of it.
struct BoxCase {
    const char* name;
    eng::Vec3 min, max;
    bool expected;
};

class Cutaway : public ::testing::TestWithParam<BoxCase> {};

// The camera at (0, 3, -6) looks at the dog's head at (0, 1, 0).
TEST_P(Cutaway, LeavesOutOnlyWhatStandsInTheWay) {
    const BoxCase& c = GetParam();
    EXPECT_EQ(eng::blocks_view({0, 3, -6}, {0, 1, 0}, c.min, c.max), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, Cutaway,
    ::testing::Values(BoxCase{"wall_between", {-7, 0, -3.2f}, {7, 2.6f, -2.9f}, true},
                      BoxCase{"wall_behind_the_camera", {-7, 0, -8}, {7, 2.6f, -7.7f}, false},
                      BoxCase{"wall_beyond_the_dog", {-7, 0, 4}, {7, 2.6f, 4.3f}, false},
                      BoxCase{"off_to_the_side", {2, 0, -4}, {3, 2, -2}, false},
                      BoxCase{"low_under_the_line", {-1, 0, -3}, {1, 0.5f, -2}, false},
                      // The floor under the dog and its own body stay.
                      BoxCase{"floor", {-7, -0.2f, -5}, {7, 0, 5}, false},
                      BoxCase{"right_by_the_dog", {-0.3f, 0, -0.3f}, {0.3f, 1.2f, 0.3f}, false}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(WorldBounds, FollowTurnsAndScales) {
    eng::Mat4 m = glm::translate(eng::Mat4(1), eng::Vec3(5, 0, 0));
    m = glm::rotate(m, glm::radians(90.0f), eng::Vec3(0, 1, 0));
    m = glm::scale(m, eng::Vec3(2, 1, 1));
    eng::Vec3 lo, hi;
    eng::world_bounds(m, {-1, -1, -0.5f}, {1, 1, 0.5f}, lo, hi);
    // 4 wide along x becomes 4 deep along z; 1 deep along z becomes 1 wide along x.
    EXPECT_NEAR(lo.x, 4.5f, 1e-4f);
    EXPECT_NEAR(hi.x, 5.5f, 1e-4f);
    EXPECT_NEAR(lo.z, -2, 1e-4f);
    EXPECT_NEAR(hi.z, 2, 1e-4f);
    EXPECT_NEAR(hi.y, 1, 1e-4f);
}

TEST(Cutaway, ACameraAtItsFocusHidesNothing) {
    EXPECT_FALSE(eng::blocks_view({0, 1, 0}, {0, 1, 0}, {-1, 0, -1}, {1, 2, 1}));
}

}  // namespace

namespace {

TEST(Cutaway, ALowWallThatHidesOnlyTheDogsFeetIsFoundFromTheFeet) {
    // The line to the point above the dog clears a 1.2 m wall; the line to
    // its feet does not, and the wall would hide the dog's body.
    const eng::Vec3 eye{0, 3, -6}, above{0, 1, 0}, feet{0, 0.15f, 0};
    const eng::Vec3 lo{-7, 0, -2.2f}, hi{7, 1.2f, -1.9f};
    EXPECT_FALSE(eng::blocks_view(eye, above, lo, hi));
    EXPECT_TRUE(eng::blocks_view(eye, feet, lo, hi));
}

}  // namespace

namespace {

class InView : public ::testing::TestWithParam<BoxCase> {};

// A 60 degree camera at the origin looking down +z, seeing 0.1 to 50 m, and
// a sun's box 20 m across looking straight down at the origin.
TEST_P(InView, LeavesOutOnlyWhatLiesWhollyOutside) {
    const BoxCase& c = GetParam();
    const eng::Mat4 cam = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.1f, 50.0f) *
                          glm::lookAt(eng::Vec3(0), eng::Vec3(0, 0, 1), eng::Vec3(0, 1, 0));
    const eng::Mat4 sun = glm::ortho(-10.0f, 10.0f, -10.0f, 10.0f, 1.0f, 90.0f) *
                          glm::lookAt(eng::Vec3(0, 40, 0), eng::Vec3(0), eng::Vec3(0, 0, 1));
    const bool by_sun = std::string(c.name).starts_with("sun_");
    EXPECT_EQ(eng::ViewVolume(by_sun ? sun : cam).excludes(c.min, c.max), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, InView,
    ::testing::Values(BoxCase{"ahead", {-1, -1, 4}, {1, 1, 6}, false},
                      BoxCase{"behind", {-1, -1, -6}, {1, 1, -4}, true},
                      BoxCase{"round_the_camera", {-1, -1, -1}, {1, 1, 1}, false},
                      BoxCase{"far_left", {30, -1, 10}, {31, 1, 11}, true},
                      BoxCase{"just_inside_the_left_edge", {9, -1, 10}, {11, 1, 11}, false},
                      BoxCase{"beyond_the_far_plane", {-1, -1, 51}, {1, 1, 52}, true},
                      BoxCase{"a_long_wall_across_the_view", {-40, 0, 20}, {40, 3, 21}, false},
                      BoxCase{"sun_on_the_ground_inside", {-2, 0, -2}, {2, 1, 2}, false},
                      BoxCase{"sun_beside_the_box", {12, 0, -2}, {14, 1, 2}, true},
                      BoxCase{"sun_tall_post_at_the_edge", {9.5f, 0, 0}, {10.5f, 30, 1}, false},
                      BoxCase{"sun_above_the_light", {-1, 45, -1}, {1, 46, 1}, true}),
    [](const auto& i) { return std::string(i.param.name); });

// A 60 degree camera 2 m up, tipped down by `pitch` degrees and turned by
// `yaw`: the horizon sits at tan(pitch) / tan(30 degrees) above the middle.
TEST(Horizon, SitsWhereTheCamerasTiltPutsIt) {
    struct Case {
        float pitch, yaw, height;
    };
    const float t30 = std::tan(glm::radians(30.0f));
    for (const Case c : {Case{0, 0, 0}, Case{22, 0, std::tan(glm::radians(22.0f)) / t30},
                         Case{22, 90, std::tan(glm::radians(22.0f)) / t30},
                         Case{-15, 200, -std::tan(glm::radians(15.0f)) / t30},
                         Case{40, 0, 1},  // the horizon is above the top edge: no sky
                         Case{-45, 0, -1}}) {
        const float p = glm::radians(c.pitch), y = glm::radians(c.yaw);
        const eng::Vec3 eye(0, 2, 0);
        const eng::Vec3 fwd(std::cos(p) * std::sin(y), -std::sin(p), std::cos(p) * std::cos(y));
        const eng::Mat4 vp = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.1f, 50.0f) *
                             glm::lookAt(eye, eye + fwd, eng::Vec3(0, 1, 0));
        EXPECT_NEAR(eng::horizon_height(vp, eye, fwd), c.height, 1e-4f)
            << "pitch " << c.pitch << " yaw " << c.yaw;
    }
}

TEST(Horizon, StraightDownOrUpNeedsNoProjection) {
    const eng::Mat4 none(1);
    EXPECT_EQ(eng::horizon_height(none, eng::Vec3(0, 5, 0), eng::Vec3(0, -1, 0)), 1);
    EXPECT_EQ(eng::horizon_height(none, eng::Vec3(0, 5, 0), eng::Vec3(0, 1, 0)), -1);
}

class UnderView : public ::testing::TestWithParam<BoxCase> {};

// A camera high over a wall at (0, 6, -2) looks down at a dog at (0, 0.2, 0).
TEST_P(UnderView, LeavesOutTallThingsLookedDownOverOnly) {
    const BoxCase& c = GetParam();
    EXPECT_EQ(eng::under_view({0, 6, -2}, {0, 0.2f, 0}, c.min, c.max), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnderView,
    ::testing::Values(BoxCase{"the wall below the camera", {-8, 0, -1.4f}, {8, 2.6f, -1.1f}, true},
                      BoxCase{"the floor under the dog", {-8, -0.2f, -6}, {8, 0, 6}, false},
                      BoxCase{"a pumpkin on the way", {-0.2f, 0, -1}, {0.2f, 0.4f, -0.6f}, false},
                      BoxCase{"a wall beyond the dog", {-8, 0, 2}, {8, 2.6f, 2.3f}, false},
                      BoxCase{"a tower above the camera", {-1, 0, -1.4f}, {1, 8, -1.1f}, false},
                      BoxCase{"a wall off to the side", {3, 0, -2}, {3.3f, 2.6f, 2}, false}),
    [](const auto& tp) { return test_name(tp.param.name); });

class ShadowReach : public ::testing::TestWithParam<BoxCase> {};

// The camera at (0, 3, -6) looks at (0, 1, 0) over a floor at height 0; the
// sun stands high towards +x and +z, so shadows fall towards -x and -z.
TEST_P(ShadowReach, KeepsEveryCasterWhoseShadowCanFallInSight) {
    const BoxCase& c = GetParam();
    const eng::Mat4 view_proj =
        glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.1f, 50.0f) *
        glm::lookAt(eng::Vec3(0, 3, -6), eng::Vec3(0, 1, 0), eng::Vec3(0, 1, 0));
    const eng::ViewVolume view(view_proj);
    const eng::Vec3 sun = glm::normalize(eng::Vec3(0.45f, 1, 0.3f));
    EXPECT_EQ(eng::shadow_reaches(view, sun, c.min, c.max, 0), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShadowReach,
    ::testing::Values(
        BoxCase{"a box in sight", {-0.5f, 0, 1}, {0.5f, 1, 2}, true},
        // Above the top of the picture, its shadow on the floor in the middle.
        BoxCase{"a lamp above the picture", {-0.2f, 8, 1.8f}, {0.2f, 8.5f, 2.2f}, true},
        // Off the side the shadows fall towards, out of sight.
        BoxCase{"a tower off to the side it shades", {12, 0, 0}, {13, 20, 1}, true},
        BoxCase{"a crate behind the camera", {-0.5f, 0, -10}, {0.5f, 1, -9}, false},
        BoxCase{"a crate off the far side", {-14, 0, 0}, {-13, 2, 1}, false},
        BoxCase{"a crate below everything seen", {-0.5f, -3, 1}, {0.5f, -2, 2}, false}),
    [](const auto& tp) { return test_name(tp.param.name); });

}  // namespace
