#include "engine/render/cutaway.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace {

struct ViewCase {
    const char* name;
    eng::Vec3 min, max;
    bool blocks;
};

class Cutaway : public ::testing::TestWithParam<ViewCase> {};

// The camera at (0, 3, -6) looks at the dog's head at (0, 1, 0).
TEST_P(Cutaway, LeavesOutOnlyWhatStandsInTheWay) {
    const ViewCase& c = GetParam();
    EXPECT_EQ(eng::blocks_view({0, 3, -6}, {0, 1, 0}, c.min, c.max), c.blocks);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, Cutaway,
    ::testing::Values(ViewCase{"wall_between", {-7, 0, -3.2f}, {7, 2.6f, -2.9f}, true},
                      ViewCase{"wall_behind_the_camera", {-7, 0, -8}, {7, 2.6f, -7.7f}, false},
                      ViewCase{"wall_beyond_the_dog", {-7, 0, 4}, {7, 2.6f, 4.3f}, false},
                      ViewCase{"off_to_the_side", {2, 0, -4}, {3, 2, -2}, false},
                      ViewCase{"low_under_the_line", {-1, 0, -3}, {1, 0.5f, -2}, false},
                      // The floor under the dog and its own body stay.
                      ViewCase{"floor", {-7, -0.2f, -5}, {7, 0, 5}, false},
                      ViewCase{"right_by_the_dog", {-0.3f, 0, -0.3f}, {0.3f, 1.2f, 0.3f}, false}),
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
