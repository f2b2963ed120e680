#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace vk {

// The game's space: left-handed, y up, z forward, x right; angles in degrees. A positive
// yaw turns forward towards +x, a positive pitch tilts forward downwards. Euler angles apply
// roll (z), then pitch (x), then yaw (y), and read back in [0, 360).
using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};

// How far from the origin, along any axis, the world reaches (metres). Content may not place or
// size anything beyond it, and the navigation bake ignores what lies outside it.
inline constexpr float kWorldExtent = 10000.0f;

Quat QuatIdentity();
Quat EulerToQuat(const Vec3& eulerDegrees);
Quat EulerToQuat(float pitch, float yaw, float roll);
// Angles in [0, 360); at the poles the roll is folded into the yaw.
Vec3 QuatToEuler(const Quat& q);
Quat AngleAxis(float degrees, const Vec3& axis);
// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);
float AngleBetween(const Quat& a, const Quat& b);
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);

// Angle arithmetic in degrees.
float Repeat(float t, float length);
float NormalizeAngle360(float degrees);
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);

}  // namespace vk
