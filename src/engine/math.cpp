/*
 * Converts between Euler degrees and quaternions, using the same YXZ order both ways so that the
 * angles can be fed back.
 */
#include "engine/math.h"

#include <glm/gtx/euler_angles.hpp>

namespace eng {

Quat euler(Vec3 d) {
    const Vec3 r = glm::radians(d);
    // yaw (y) * pitch (x) * roll (z)
    return glm::quat_cast(glm::eulerAngleYXZ(r.y, r.x, r.z));
}

Vec3 to_euler(Quat q) {
    float y, x, z;
    glm::extractEulerAngleYXZ(glm::mat4_cast(q), y, x, z);
    Vec3 d = glm::degrees(Vec3(x, y, z));
    // Negative angles move up a turn: -90 reads as 270.
    for (int i = 0; i < 3; ++i)
        if (d[i] < 0) d[i] += 360.0f;
    return d;
}

}  // namespace eng
