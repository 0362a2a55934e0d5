#include "engine/render/cutaway.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_access.hpp>

namespace eng {

void world_bounds(const Mat4& m, Vec3 lo, Vec3 hi, Vec3& min, Vec3& max) {
    // The centre moves; the half size grows by the absolute rotation-scale.
    const Vec3 c = Vec3(m * Vec4((lo + hi) * 0.5f, 1));
    const Vec3 h = (hi - lo) * 0.5f;
    Vec3 e(0);
    for (int col = 0; col < 3; ++col) e += glm::abs(Vec3(m[col])) * h[col];
    min = c - e;
    max = c + e;
}

bool blocks_view(Vec3 eye, Vec3 focus, Vec3 min, Vec3 max, float margin) {
    const Vec3 d = focus - eye;
    const float len = glm::length(d);
    if (len <= margin) return false;
    // Slab test over the part of the segment before the margin.
    float t0 = 0, t1 = (len - margin) / len;
    for (int k = 0; k < 3; ++k) {
        if (std::abs(d[k]) < 1e-6f) {
            if (eye[k] < min[k] || eye[k] > max[k]) return false;
            continue;
        }
        float a = (min[k] - eye[k]) / d[k], b = (max[k] - eye[k]) / d[k];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    return true;
}

bool under_view(Vec3 eye, Vec3 focus, Vec3 min, Vec3 max, float margin) {
    if (max.y >= eye.y || max.y - min.y <= 1) return false;
    if (focus.x >= min.x && focus.x <= max.x && focus.z >= min.z && focus.z <= max.z) return false;
    // The same test flattened: every height counts.
    return blocks_view({eye.x, 0, eye.z}, {focus.x, 0, focus.z}, {min.x, -1, min.z},
                       {max.x, 1, max.z}, margin);
}

ViewVolume::ViewVolume(const Mat4& m) {
    // Each plane is a sum or difference of the matrix's rows (clip space
    // runs -w..w on every axis).
    const Vec4 row[4] = {glm::row(m, 0), glm::row(m, 1), glm::row(m, 2), glm::row(m, 3)};
    for (int k = 0; k < 3; ++k) {
        planes[2 * k] = row[3] + row[k];
        planes[2 * k + 1] = row[3] - row[k];
    }
}

bool ViewVolume::excludes(Vec3 min, Vec3 max) const {
    for (const Vec4& p : planes) {
        // The box's corner furthest along the plane's normal.
        const Vec3 far(p.x > 0 ? max.x : min.x, p.y > 0 ? max.y : min.y, p.z > 0 ? max.z : min.z);
        if (glm::dot(Vec3(p), far) + p.w < 0) return true;
    }
    return false;
}

bool shadow_reaches(const ViewVolume& view, Vec3 sun, Vec3 min, Vec3 max, float lowest) {
    // A shaded point lies below its caster's top, and no lower than `lowest`.
    if (max.y < lowest || sun.y <= 0) return max.y >= lowest;
    const Vec3 down = sun * ((max.y - lowest) / sun.y);
    const Vec3 margin(0.1f);
    return !view.excludes(glm::min(min, min - down) - margin, glm::max(max, max - down) + margin);
}

float horizon_height(const Mat4& view_proj, Vec3 eye, Vec3 forward) {
    const Vec3 level(forward.x, 0, forward.z);
    if (glm::length(level) < 1e-4f) return forward.y < 0 ? 1.0f : -1.0f;
    // Any point ahead at the eye's own height lies on the horizon.
    const Vec4 c = view_proj * Vec4(eye + glm::normalize(level), 1);
    if (c.w <= 1e-6f) return forward.y < 0 ? 1.0f : -1.0f;
    return std::clamp(c.y / c.w, -1.0f, 1.0f);
}

}  // namespace eng
