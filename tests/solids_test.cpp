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
        // A part mirrored by a negative scale, as a left paw made from a right.
        Case{"merged_mirrored",
             eng::merge_meshes(
                 {{eng::wedge_mesh({1, 1, 1}), {0, 0, 0}, eng::kIdentity, {-1, 1, 1}}}),
             {0, -0.25f, -0.25f}}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
