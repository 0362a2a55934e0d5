/*
 * Samples a cubic curve into a list of points by repeated interpolation between its four control
 * points.
 */
#include "level/bezier_curve.h"

void BezierCurve::GetBezierCurve(eng::Vec3 A, eng::Vec3 B, eng::Vec3 C, eng::Vec3 D,
                                 std::vector<eng::Vec3>& list) {
    list.clear();
    for (float t = 0; t <= 1.0f; t += 0.1f) list.push_back(DeCasteljausAlgorithm(A, B, C, D, t));
    list.push_back(D);
}

eng::Vec3 BezierCurve::DeCasteljausAlgorithm(eng::Vec3 A, eng::Vec3 B, eng::Vec3 C, eng::Vec3 D,
                                             float t) {
    // Three rounds reduce four points to one: at t = 0.5 the result is (A + 3B + 3C + D) / 8.
    const eng::Vec3 ab = glm::mix(A, B, t), bc = glm::mix(B, C, t), cd = glm::mix(C, D, t);
    const eng::Vec3 abc = glm::mix(ab, bc, t), bcd = glm::mix(bc, cd, t);
    return glm::mix(abc, bcd, t);
}
