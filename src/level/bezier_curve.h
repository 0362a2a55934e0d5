// Points of a cubic Bezier curve, for the sagging line of the tether.
#pragma once

#include <vector>

#include "engine/math.h"

struct BezierCurve {
    // Clears `list`, then samples the curve from t = 0 in steps of 0.1 while
    // t <= 1 and appends D. The steps add up in single precision and overshoot
    // 1 after t = 0.9, so the list holds 11 points: t = 0 to 0.9, then D.
    static void GetBezierCurve(eng::Vec3 A, eng::Vec3 B, eng::Vec3 C, eng::Vec3 D,
                               std::vector<eng::Vec3>& list);
    // The point at t, by repeated linear interpolation.
    static eng::Vec3 DeCasteljausAlgorithm(eng::Vec3 A, eng::Vec3 B, eng::Vec3 C, eng::Vec3 D,
                                           float t);
};
