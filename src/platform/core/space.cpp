/*
 * Converts between quaternions, Euler angles and directions, and does arithmetic on angles that
 * wrap at 360 degrees. Callers pass degrees, which are turned into radians only around the
 * trigonometric calls. The Euler functions share one order of axes, so a change to EulerToQuat
 * must be matched in QuatToEuler.
 */
#include "platform/core/space.h"

#include <algorithm>
#include <cmath>

namespace vk {
namespace {
constexpr float kDeg = 3.14159265358979323846f / 180.0f;
}

Quat QuatIdentity() {
    return Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

Quat AngleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(degrees * kDeg, glm::normalize(axis));
}

Quat EulerToQuat(float pitch, float yaw, float roll) {
    return AngleAxis(yaw, kUp) * AngleAxis(pitch, kRight) * AngleAxis(roll, kForward);
}

Quat EulerToQuat(const Vec3& e) {
    return EulerToQuat(e.x, e.y, e.z);
}

Vec3 QuatToEuler(const Quat& qIn) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // glm is column-major: m[col][row]. R = Ry * Rx * Rz gives R(1,2) = -sin(pitch).
    const float m12 = m[2][1];
    // Rounding can push the value just past 1, where asin would return NaN.
    const float sx = std::clamp(-m12, -1.0f, 1.0f);
    float pitch = std::asin(sx);
    float yaw;
    float roll;
    // Near straight up or down, from about 89.7 degrees of pitch, both arguments of these atan2
    // calls shrink towards zero and no longer tell yaw from roll.
    if (std::abs(sx) < 0.99999f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        roll = 0.0f;
        yaw = std::atan2(-m[0][2], m[0][0]);
    }
    return {NormalizeAngle360(pitch / kDeg), NormalizeAngle360(yaw / kDeg),
            NormalizeAngle360(roll / kDeg)};
}

Quat LookRotation(const Vec3& forwardIn, const Vec3& upIn) {
    if (glm::dot(forwardIn, forwardIn) < 1e-12f) return QuatIdentity();
    const Vec3 f = glm::normalize(forwardIn);
    Vec3 r = glm::cross(upIn, f);
    // An up vector parallel to forward gives no right axis, so another is used: world up, or world
    // forward when the view itself is nearly vertical.
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(std::abs(f.y) < 0.9f ? kUp : kForward, f);
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

float AngleBetween(const Quat& a, const Quat& b) {
    // The absolute value is there because q and -q are the same rotation; the cap keeps acos
    // within its domain.
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return 2.0f * std::acos(d) / kDeg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    const float angle = AngleBetween(from, to);
    if (angle <= 1e-5f) return to;
    // A share of the whole arc: 90 degrees apart with a limit of 30 gives t = 1/3.
    const float t = std::min(1.0f, maxDegrees / angle);
    return glm::normalize(glm::slerp(from, to, t));
}

float Repeat(float t, float length) {
    if (length <= 0.0f) return 0.0f;
    // Floor makes negative input wrap upwards: -30 with length 360 gives 330.
    return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float NormalizeAngle360(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0.0f) a += 360.0f;
    if (a >= 360.0f) a -= 360.0f;
    // Values a hair below zero round up to 360 in float; fold them back.
    if (a >= 360.0f - 1e-4f && a < 360.0f) return 0.0f;
    return a;
}

float DeltaAngle(float current, float target) {
    // Takes the shorter way round: from 350 to 10 gives 20, and from 10 to 350 gives 340, folded
    // to -20.
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * std::clamp(t, 0.0f, 1.0f);
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    const Vec3 d = target - current;
    const float len = glm::length(d);
    if (len <= maxDelta || len < 1e-9f) return target;
    return current + d / len * maxDelta;
}

}  // namespace vk
