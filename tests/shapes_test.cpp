// The model kit's unit shapes.
#include "scenes/shapes.h"

#include <gtest/gtest.h>

namespace {

// The round shapes bring a stand-in of fewer triangles that stays within the
// shape's box, which is what the renderer culls by.
TEST(UnitShapes, RoundOnesHaveASmallerStandInWithinThem) {
    for (Shape s : {Shape::Sphere, Shape::Cylinder, Shape::Cone}) {
        const eng::MeshPtr m = unit_mesh(s);
        ASSERT_TRUE(m->coarse) << int(s);
        EXPECT_LT(m->coarse->indices.size(), m->indices.size()) << int(s);
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(m->coarse->bounds_min[k], m->bounds_min[k] - 1e-5f) << int(s);
            EXPECT_LE(m->coarse->bounds_max[k], m->bounds_max[k] + 1e-5f) << int(s);
        }
    }
    // Flat-faced shapes are already as small as they get.
    EXPECT_FALSE(unit_mesh(Shape::Box)->coarse);
}

}  // namespace
