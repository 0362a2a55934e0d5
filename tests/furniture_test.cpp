#include "scenes/furniture.h"

#include <gtest/gtest.h>

#include <cmath>

#include "scenes/level_scene.h"

namespace {

// Every prop of every level keeps to its collider's footprint (a hand's
// breadth of give for handles and ribbons), except high up where no dog
// can reach (a big wheel over its base), and every surface of it carries a
// pattern or a colour of its own: a look that strays outside within reach
// would show the dog walking through furniture.
TEST(PropLooks, EveryLevelsPropsKeepToTheirFootprintWithinReach) {
    const float out_of_reach = 2.5f;  // above the floor: higher than a jump from any prop
    int looks = 0;
    for (int chapter : {0, 1}) {
        const auto data = load_level_scene_data(chapter);
        for (const LevelData& level : data->levels)
            for (const PropData& p : level.props) {
                const eng::MeshPtr m = prop_look(p.look, p.size, p.color, {0, 0, -1});
                if (!m) {
                    continue;
                }
                ++looks;
                const glm::vec2 half = glm::vec2(p.size.x, p.size.z) / 2.0f + glm::vec2(0.1f);
                int strays = 0;
                for (const eng::Vec3& v : m->positions) {
                    const bool outside = std::abs(v.x) > half.x || std::abs(v.z) > half.y;
                    const float height = p.position.y + p.size.y / 2 + v.y;
                    if (outside && height < out_of_reach) ++strays;
                }
                EXPECT_EQ(strays, 0) << level.name << ": " << p.name;
                EXPECT_GE(m->bounds_min.y, -p.size.y / 2 - 0.1f) << level.name << ": " << p.name;
                EXPECT_EQ(m->colors.size(), m->positions.size()) << p.name;
                EXPECT_EQ(m->surfaces.size(), m->positions.size()) << p.name;
            }
    }
    EXPECT_GT(looks, 10);
}

// The fair's props all have a drawn shape; only its floors are plain slabs.
TEST(PropLooks, EveryFairPropButItsFloorsHasALook) {
    const auto data = load_level_scene_data(1);
    for (const LevelData& level : data->levels)
        for (const PropData& p : level.props) {
            const bool floor = p.name.rfind("Stage", 0) == 0 || p.name == "Boardwalk";
            EXPECT_EQ(prop_look(p.look, p.size, p.color, {0, 0, -1}) != nullptr, !floor)
                << level.name << ": " << p.name;
        }
}

TEST(PropLooks, ShelvesTurnToFaceTheRoomAndKeepTheirSize) {
    const eng::Vec3 size(0.4f, 2.0f, 2.6f);  // against a wall at -x
    const eng::MeshPtr m = prop_look("bookshelf", size, {0.5f, 0.4f, 0.2f, 1}, {1, 0, 0});
    ASSERT_TRUE(m);
    EXPECT_NEAR(m->bounds_max.z - m->bounds_min.z, size.z, 0.05f);
    EXPECT_NEAR(m->bounds_max.x - m->bounds_min.x, size.x, 0.05f);
    EXPECT_EQ(prop_look("Bookshelf", size, {1, 1, 1, 1}, {0, 0, 1}), nullptr)
        << "a look is named by its own name, not a prop's";
}

// A shelf's books stand between its side boards, whatever its width: the last
// book of a row must not poke through the side.
TEST(PropLooks, BooksStandBetweenTheShelfsSides) {
    const eng::Vec4 wood{0.5f, 0.4f, 0.2f, 1};
    for (float width : {0.9f, 1.3f, 2.0f, 2.6f}) {
        const eng::Vec3 size(width, 2.0f, 0.4f);
        const eng::MeshPtr m = prop_look("bookshelf", size, wood, {0, 0, 1});
        ASSERT_TRUE(m);
        const float inside = width / 2 - 0.04f;  // within the boards
        int books = 0;
        for (size_t i = 0; i < m->positions.size(); ++i) {
            // The boards are the shelf's colour, lighter or darker.
            const eng::Vec3 c(m->colors[i]);
            if (glm::dot(glm::normalize(c), glm::normalize(eng::Vec3(wood))) > 0.995f) continue;
            ++books;
            EXPECT_LE(std::abs(m->positions[i].x), inside + 1e-4f) << width << " m wide";
        }
        EXPECT_GT(books, 0) << width << " m wide";
    }
}

}  // namespace
