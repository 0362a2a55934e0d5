// Vectors and rotations used everywhere in the engine (glm underneath).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline const Quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

// Euler angles in degrees, applied z, then x, then y (roll, pitch, yaw), the
// order a level designer expects from "turn it, then tip it".
Quat euler(Vec3 degrees);
Vec3 to_euler(Quat q);

inline Vec3 up(Quat q) { return q * Vec3(0, 1, 0); }
inline Vec3 forward(Quat q) { return q * Vec3(0, 0, 1); }
inline Vec3 right(Quat q) { return q * Vec3(1, 0, 0); }

}  // namespace eng
