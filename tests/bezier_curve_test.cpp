// Points of the tether's curve.
#include "level/bezier_curve.h"

#include <gtest/gtest.h>

namespace {

// The control points of a symmetric arch 4 wide. The curve starts at A and ends at D, while B and
// C only pull it upwards: at t = 0.5 it peaks at y = 1.5, short of their 2.
const eng::Vec3 A{0, 0, 0}, B{0, 2, 0}, C{4, 2, 0}, D{4, 0, 0};

TEST(BezierCurveTest, ListHoldsElevenPointsFromAToD) {
    // A stray point goes in first, so the size and front checks below also show that the old
    // contents are dropped.
    std::vector<eng::Vec3> list = {{9, 9, 9}};
    BezierCurve::GetBezierCurve(A, B, C, D, list);
    ASSERT_EQ(list.size(), 11u) << "t = 0 to 0.9 and D: the float steps overshoot 1";
    EXPECT_EQ(list.front(), A);
    EXPECT_EQ(list.back(), D);
    const eng::Vec3 at09 = BezierCurve::DeCasteljausAlgorithm(A, B, C, D, 0.9f);
    // Compared with a tolerance, since a t reached by repeated float steps need not equal 0.9f
    // exactly.
    EXPECT_NEAR(glm::distance(list[9], at09), 0, 1e-4);
}

TEST(BezierCurveTest, DeCasteljauMatchesTheCubicPolynomial) {
    for (float t : {0.0f, 0.25f, 0.5f, 0.8f, 1.0f}) {
        const float u = 1 - t;
        const eng::Vec3 expected =
            u * u * u * A + 3 * u * u * t * B + 3 * u * t * t * C + t * t * t * D;
        const eng::Vec3 got = BezierCurve::DeCasteljausAlgorithm(A, B, C, D, t);
        EXPECT_NEAR(glm::distance(got, expected), 0, 1e-5) << t;
    }
}

TEST(BezierCurveTest, RefillingReplacesTheOldPoints) {
    std::vector<eng::Vec3> list;
    BezierCurve::GetBezierCurve(A, B, C, D, list);
    BezierCurve::GetBezierCurve(D, C, B, A, list);
    ASSERT_EQ(list.size(), 11u);
    EXPECT_EQ(list.front(), D);
}

}  // namespace
