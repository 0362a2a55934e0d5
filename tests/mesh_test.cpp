#include "engine/geometry/mesh.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct ShapeCase {
    const char* name;
    eng::MeshPtr mesh;
    eng::Vec3 min, max;
};

class Shapes : public ::testing::TestWithParam<ShapeCase> {};

// Every triangle's stored normal points away from the shape's middle, and
// agrees with the way its corners wind.
TEST_P(Shapes, NormalsPointOutAndTrianglesWindOutwards) {
    const eng::Mesh& m = *GetParam().mesh;
    ASSERT_EQ(m.positions.size(), m.normals.size());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    // The mean of the corners: inside the shape, and off every face's plane.
    eng::Vec3 mid(0);
    for (const eng::Vec3& p : m.positions) mid += p / float(m.positions.size());

    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const eng::Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                        c = m.positions[m.indices[i + 2]];
        const eng::Vec3 centre = (a + b + c) / 3.0f;
        const eng::Vec3 n = m.normals[m.indices[i]];
        EXPECT_GT(glm::dot(n, centre - mid), 0) << GetParam().name << " triangle " << i / 3;
        EXPECT_GE(glm::dot(glm::cross(b - a, c - a), n), -1e-6f)
            << GetParam().name << " triangle " << i / 3 << " winds inwards";
    }
}

TEST_P(Shapes, BoundsAreTheShapesSize) {
    const ShapeCase& c = GetParam();
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(c.mesh->bounds_min[k], c.min[k], 1e-4f) << c.name;
        EXPECT_NEAR(c.mesh->bounds_max[k], c.max[k], 1e-4f) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Meshes, Shapes,
    ::testing::Values(
        ShapeCase{"box", eng::box_mesh({2, 1, 4}), {-1, -0.5f, -2}, {1, 0.5f, 2}},
        ShapeCase{"sphere", eng::sphere_mesh(0.5f), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        ShapeCase{"cylinder", eng::cylinder_mesh(0.5f, 2), {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        ShapeCase{"cone", eng::cone_mesh(0.5f, 2, 12), {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        ShapeCase{"wedge", eng::wedge_mesh({2, 1, 4}), {-1, -0.5f, -2}, {1, 0.5f, 2}}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST(Wedge, IsFullHeightAtTheBackAndFlatAtTheFront) {
    const eng::MeshPtr w = eng::wedge_mesh({1, 1, 1});
    for (const eng::Vec3& p : w->positions)
        if (p.z > 0.4f) {
            EXPECT_LT(p.y, -0.4f);
        }
}

// A mesh with a coarse stand-in draws the stand-in only while it is small on
// screen; one without is always drawn as it is.
TEST(CoarseStandIn, IsDrawnOnlyWhileSmallOnScreen) {
    const eng::MeshPtr fine = eng::cylinder_mesh(0.5f, 1, 14);
    const eng::MeshPtr coarse = eng::cylinder_mesh(0.5f, 1, 8);
    const eng::MeshPtr both = eng::with_coarse(fine, coarse);
    EXPECT_EQ(both->indices, fine->indices);
    // Fourteen sides fall short of the radius where eight reach it: the box
    // holds both, so culling by it keeps the stand-in whole.
    EXPECT_LT(fine->bounds_max.z, 0.499f);
    EXPECT_FLOAT_EQ(both->bounds_max.z, 0.5f);
    EXPECT_FLOAT_EQ(both->bounds_min.z, -0.5f);
    struct Case {
        float pixels;
        bool coarse;
    };
    for (const Case c : {Case{0, true}, Case{8, true}, Case{200, false}, Case{4000, false}}) {
        EXPECT_EQ(&both->for_size(c.pixels) == coarse.get(), c.coarse) << c.pixels << " px";
        EXPECT_EQ(&fine->for_size(c.pixels), fine.get()) << c.pixels << " px";
    }
    EXPECT_EQ(eng::with_coarse(nullptr, coarse), nullptr);
}

// A stand-in may bring its own for smaller still: each is drawn below its own
// size, and the first's box holds them all.
TEST(CoarseStandIn, AChainStepsDownAtEachStandInsOwnSize) {
    const eng::MeshPtr chain = eng::with_coarse(
        eng::cylinder_mesh(0.5f, 1, 14),
        eng::with_coarse(eng::cylinder_mesh(0.5f, 1, 8), eng::cylinder_mesh(0.5f, 1, 5), 13), 40);
    const eng::Mesh* middle = chain->coarse.get();
    ASSERT_TRUE(middle && middle->coarse);
    const eng::Mesh* tiny = middle->coarse.get();
    struct Case {
        float pixels;
        const eng::Mesh* drawn;
    };
    for (const Case c : {Case{500, chain.get()}, Case{40, chain.get()}, Case{39, middle},
                         Case{13, middle}, Case{12.9f, tiny}, Case{0, tiny}})
        EXPECT_EQ(&chain->for_size(c.pixels), c.drawn) << c.pixels << " px";
    for (int k = 0; k < 3; ++k) {
        EXPECT_LE(chain->bounds_min[k], tiny->bounds_min[k]);
        EXPECT_GE(chain->bounds_max[k], tiny->bounds_max[k]);
    }
}

}  // namespace

namespace {

// The ground's grid covers its square but for the hole, exactly: every
// triangle faces up and lies wholly in or wholly out of the hole, and their
// area adds up to the square less the hole.
TEST(Grid, LeavesItsHoleOpenAndCoversTheRest) {
    struct Case {
        eng::Vec2 hole;
        float open;  // the area left out
    };
    for (const Case c : {Case{{0, 0}, 0}, Case{{14, 10}, 140}, Case{{20, 16}, 320}}) {
        const eng::MeshPtr g = eng::grid_mesh(200, 24, c.hole);
        float area = 0;
        for (size_t i = 0; i + 2 < g->indices.size(); i += 3) {
            const eng::Vec3 a = g->positions[g->indices[i]], b = g->positions[g->indices[i + 1]],
                            d = g->positions[g->indices[i + 2]];
            const eng::Vec3 up = glm::cross(b - a, d - a);
            EXPECT_GT(up.y, 0) << "triangle " << i / 3 << " faces down";
            area += up.y / 2;
            const eng::Vec3 mid = (a + b + d) / 3.0f;
            EXPECT_FALSE(std::abs(mid.x) < c.hole.x / 2 && std::abs(mid.z) < c.hole.y / 2)
                << "a triangle in the hole at " << mid.x << ", " << mid.z;
        }
        EXPECT_NEAR(area, 200 * 200 - c.open, 0.5f) << c.hole.x << " by " << c.hole.y;
        EXPECT_FLOAT_EQ(g->bounds_min.x, -100);
        EXPECT_FLOAT_EQ(g->bounds_max.z, 100);
    }
}

}  // namespace
