#include "engine/render/solids.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Back faces are culled when drawing, so a triangle wound the wrong way is a
// hole in the picture. Every triangle of a closed solid must face away from
// a point inside it.
void expect_wound_outwards(const eng::Mesh& m, eng::Vec3 inside, const std::string& name) {
    ASSERT_EQ(m.indices.size() % 3, 0u) << name;
    ASSERT_FALSE(m.indices.empty()) << name;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const eng::Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                        c = m.positions[m.indices[i + 2]];
        const eng::Vec3 facing = glm::cross(b - a, c - a);
        EXPECT_GE(glm::dot(facing, (a + b + c) / 3.0f - inside), -1e-6f)
            << name << " triangle " << i / 3 << " faces inwards";
        EXPECT_GE(glm::dot(facing, m.normals[m.indices[i]]), -1e-6f)
            << name << " triangle " << i / 3 << " disagrees with its normal";
    }
}

struct Case {
    const char* name;
    eng::MeshPtr mesh;
    eng::Vec3 inside;
};

class Wound : public ::testing::TestWithParam<Case> {};

TEST_P(Wound, EveryTriangleFacesOut) {
    expect_wound_outwards(*GetParam().mesh, GetParam().inside, GetParam().name);
}

const std::vector<eng::Vec2> kVase = {{0.3f, 0}, {0.5f, 0.4f}, {0.2f, 0.9f}, {0.25f, 1}};

INSTANTIATE_TEST_SUITE_P(
    Solids, Wound,
    ::testing::Values(
        Case{"lathe", eng::lathe_mesh(kVase), {0, 0.5f, 0}},
        // A wedge cut from the turned shape: its inside lies off the axis.
        Case{"lathe_wedge", eng::lathe_mesh(kVase, 0, 90), {0.15f, 0.5f, 0.15f}},
        Case{"merged", eng::merge_meshes({{eng::box_mesh({1, 1, 1}), {2, 0, 0}}}), {2, 0, 0}},
        Case{"merged_turned_and_stretched",
             eng::merge_meshes({{eng::sphere_mesh(0.5f),
                                 {0, 1, 0},
                                 glm::angleAxis(1.0f, eng::Vec3(0, 0, 1)),
                                 {2, 1, 1}}}),
             {0, 1, 0}},
        Case{
            "simplified", eng::simplified(*eng::sphere_mesh(0.5f, 10, 14), 0.3f, 0.03f), {0, 0, 0}},
        // A part mirrored by a negative scale, as a left paw made from a right.
        Case{"merged_mirrored",
             eng::merge_meshes(
                 {{eng::wedge_mesh({1, 1, 1}), {0, 0, 0}, eng::kIdentity, {-1, 1, 1}}}),
             {0, -0.25f, -0.25f}}),
    [](const auto& i) { return std::string(i.param.name); });

// A light copy keeps the shape: a smooth sphere loses a good share of its
// triangles, yet every corner left is one of its own and no face sinks far
// inside it, while a flat-faced box has nothing to lose.
TEST(Simplified, SmoothShapesLoseTrianglesWithinTheErrorFlatOnesKeepThem) {
    const eng::MeshPtr sphere = eng::sphere_mesh(0.5f, 10, 14);
    const eng::MeshPtr light = eng::simplified(*sphere, 0.3f, 0.03f);
    EXPECT_LE(light->indices.size() * 4, sphere->indices.size() * 3);
    EXPECT_GT(light->indices.size(), 0u);
    ASSERT_EQ(light->normals.size(), light->positions.size());
    for (const eng::Vec3& p : light->positions) EXPECT_NEAR(glm::length(p), 0.5f, 1e-4f);
    for (size_t i = 0; i < light->indices.size(); i += 3) {
        ASSERT_LT(light->indices[i + 2], light->positions.size());
        const eng::Vec3 mid =
            (light->positions[light->indices[i]] + light->positions[light->indices[i + 1]] +
             light->positions[light->indices[i + 2]]) /
            3.0f;
        EXPECT_GT(glm::length(mid), 0.4f) << "triangle " << i / 3;
    }
    EXPECT_EQ(eng::simplified(*eng::box_mesh({1, 1, 1}), 0.3f, 0.03f)->indices.size(), 36u);
    EXPECT_TRUE(eng::simplified(eng::Mesh{}, 0.3f, 0.03f)->indices.empty());
}

// Each corner left keeps the colour and surface of the part it came from.
TEST(Simplified, KeepsEachPartsColourAndSurface) {
    const eng::Vec4 red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    const eng::MeshPtr both = eng::merge_meshes({{eng::sphere_mesh(0.5f, 10, 14),
                                                  {0, 0, 0},
                                                  eng::kIdentity,
                                                  {1, 1, 1},
                                                  red,
                                                  eng::Surface::Wood},
                                                 {eng::box_mesh({1, 1, 1}),
                                                  {3, 0, 0},
                                                  eng::kIdentity,
                                                  {1, 1, 1},
                                                  blue,
                                                  eng::Surface::Metal}});
    const eng::MeshPtr light = eng::simplified(*both, 0.3f, 0.03f);
    EXPECT_LT(light->indices.size(), both->indices.size());
    ASSERT_EQ(light->colors.size(), light->positions.size());
    ASSERT_EQ(light->surfaces.size(), light->positions.size());
    for (size_t i = 0; i < light->positions.size(); ++i) {
        const bool box = light->positions[i].x > 2;
        EXPECT_EQ(light->colors[i], box ? blue : red) << i;
        EXPECT_EQ(light->surfaces[i], box ? eng::Surface::Metal : eng::Surface::Wood) << i;
    }
}

// A mesh whose colours stop short of its corners is drawn white past them;
// its light copy reads them the same way, and reads nothing beyond them.
TEST(Simplified, CornersWithoutAColourAreWhite) {
    eng::Mesh part = *eng::sphere_mesh(0.5f, 10, 14);
    const size_t coloured = part.positions.size() / 2;
    part.colors.assign(coloured, eng::Vec4(1, 0, 0, 1));
    const eng::MeshPtr light = eng::simplified(part, 0.3f, 0.03f);
    ASSERT_EQ(light->colors.size(), light->positions.size());
    bool white = false;
    for (const eng::Vec4& c : light->colors) {
        EXPECT_TRUE(c == eng::Vec4(1, 0, 0, 1) || c == eng::Vec4(1));
        white = white || c == eng::Vec4(1);
    }
    EXPECT_TRUE(white);
}

}  // namespace

// A far stand-in: the plain solid in the main colour, and a box for each part
// that marks the thing out, one of every colour before a second of any.
TEST(Marked, KeepsTheColoursThatTellAThingApart) {
    const eng::Vec4 red{0.8f, 0.1f, 0.1f, 1}, gold{0.9f, 0.8f, 0.2f, 1}, blue{0, 0, 1, 1};
    auto part = [](eng::Vec3 size, eng::Vec3 at, eng::Vec4 tint) {
        return eng::MeshPart{eng::box_mesh(size), at, eng::kIdentity, {1, 1, 1}, tint};
    };
    const std::vector<eng::MeshPart> parts = {
        part({1, 1, 1}, {0, 0.5f, 0}, red),              // the paper: left to the solid
        part({1.02f, 1.02f, 0.1f}, {0, 0.5f, 0}, gold),  // the ribbon, round it
        part({0.1f, 1.02f, 1.02f}, {0, 0.5f, 0}, gold),
        part({0.05f, 0.05f, 0.05f}, {0, 1.05f, 0}, blue),  // a small tag
    };
    const eng::MeshPtr plain = eng::box_mesh({1, 1, 1});
    const eng::MeshPtr all = eng::marked(plain, red, parts);
    ASSERT_EQ(all->colors.size(), all->positions.size());
    size_t gold_corners = 0, blue_corners = 0, red_corners = 0;
    for (const eng::Vec4& c : all->colors) {
        gold_corners += c == gold, blue_corners += c == blue, red_corners += c == red;
    }
    EXPECT_EQ(red_corners, plain->positions.size()) << "only the solid is red";
    EXPECT_EQ(gold_corners, 2 * plain->positions.size());
    EXPECT_EQ(blue_corners, plain->positions.size());
    // With room for two marks, the tag's colour comes before a second ribbon.
    const eng::MeshPtr two = eng::marked(plain, red, parts, 2);
    size_t blue_kept = 0;
    for (const eng::Vec4& c : two->colors) blue_kept += c == blue;
    EXPECT_EQ(blue_kept, plain->positions.size());
    EXPECT_EQ(two->indices.size(), 3 * plain->indices.size());
    // The ribbon stands out of the paper, where it is seen.
    EXPECT_NEAR(all->bounds_max.x, 0.51f, 1e-4f);
}
