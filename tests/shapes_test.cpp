// The model kit's unit shapes.
#include "scenes/shapes.h"

#include <gtest/gtest.h>

namespace {

// The round shapes bring a stand-in of fewer triangles for when they are
// small on screen and one of fewer still for when they are tiny, drawn at
// smaller sizes in turn, each within the shape's box, which is what the
// renderer culls by.
TEST(UnitShapes, RoundOnesHaveSmallerStandInsWithinThem) {
    for (Shape s : {Shape::Sphere, Shape::Cylinder, Shape::Cone}) {
        const eng::MeshPtr m = unit_mesh(s);
        int stand_ins = 0;
        for (const eng::Mesh* a = m.get(); a->coarse; a = a->coarse.get(), ++stand_ins) {
            const eng::Mesh& b = *a->coarse;
            EXPECT_LT(b.indices.size(), a->indices.size()) << int(s);
            if (a != m.get()) {
                EXPECT_LT(a->coarse_below, m->coarse_below) << int(s);
            }
            for (int k = 0; k < 3; ++k) {
                EXPECT_GE(b.bounds_min[k], m->bounds_min[k] - 1e-5f) << int(s);
                EXPECT_LE(b.bounds_max[k], m->bounds_max[k] + 1e-5f) << int(s);
            }
        }
        EXPECT_EQ(stand_ins, 2) << int(s);
    }
    // Flat-faced shapes are already as small as they get.
    EXPECT_FALSE(unit_mesh(Shape::Box)->coarse);
}

}  // namespace
