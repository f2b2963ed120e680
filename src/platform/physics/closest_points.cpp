/*
 * Finds nearest points between points, segments and oriented boxes. Segment queries solve for a
 * parameter from 0 to 1 along each segment. Box queries turn their input into the box's own frame,
 * where the nearest point is a plain clamp to the half extents, and turn the answer back to world
 * space.
 */
#include "platform/physics/closest_points.h"

#include <algorithm>

namespace vk {

Vec3 ClosestPointOnSegment(const Vec3& a, const Vec3& b, const Vec3& p) {
    const Vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // Avoids dividing by zero when both ends coincide.
    if (len2 <= 1e-12f) return a;
    const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

SegmentPair ClosestPointsOfSegments(const Vec3& p1, const Vec3& q1, const Vec3& p2,
                                    const Vec3& q2) {
    // Ericson, Real-Time Collision Detection 5.1.9.
    constexpr float kEps = 1e-12f;
    const Vec3 d1 = q1 - p1;
    const Vec3 d2 = q2 - p2;
    const Vec3 r = p1 - p2;
    const float a = glm::dot(d1, d1);
    const float e = glm::dot(d2, d2);
    const float f = glm::dot(d2, r);
    float s = 0.0f;
    float t = 0.0f;
    if (a <= kEps && e <= kEps) return {p1, p2};
    if (a <= kEps) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kEps) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            // Near zero for parallel segments. The test below scales with a * e, so it depends on
            // the angle and not on the lengths.
            const float denom = a * e - b * b;
            // Parallel segments: any s works; take the start.
            s = denom > kEps * a * e ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // Once t is held at an end of the second segment, s is no longer the best match and is
            // solved again for that end.
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return {p1 + d1 * s, p2 + d2 * t};
}

Vec3 ClosestPointOnBox(const OrientedBox& box, const Vec3& p) {
    // The conjugate is the inverse only for a unit quaternion, so the rotation must be normalised.
    const Quat inv = glm::conjugate(box.rotation);
    const Vec3 local = inv * (p - box.center);
    const Vec3 clamped = glm::clamp(local, -box.halfExtents, box.halfExtents);
    return box.center + box.rotation * clamped;
}

SegmentBoxPair ClosestPointsOfSegmentAndBox(const OrientedBox& box, const Vec3& a, const Vec3& b) {
    const Quat inv = glm::conjugate(box.rotation);
    const Vec3 la = inv * (a - box.center);
    const Vec3 lb = inv * (b - box.center);
    const Vec3 d = lb - la;
    const Vec3& h = box.halfExtents;
    // The squared distance from a point of the segment to the box is convex and smooth in the
    // segment parameter, so the sign of its slope brackets the minimum.
    auto slope = [&](float t) {
        const Vec3 p = la + d * t;
        return glm::dot(p - glm::clamp(p, -h, h), d);
    };
    float t = 0.0f;
    // A distance already rising at the start has its minimum there. A zero-length segment has
    // slope 0 and also ends here.
    if (slope(0.0f) >= 0.0f) {
        t = 0.0f;
    } else if (slope(1.0f) <= 0.0f) {
        t = 1.0f;
    } else {
        float lo = 0.0f;
        float hi = 1.0f;
        // Each round halves the bracket, so about 24 rounds reach the width limit.
        for (int i = 0; i < 40 && hi - lo > 1e-7f; ++i) {
            const float mid = 0.5f * (lo + hi);
            const float s = slope(mid);
            if (s == 0.0f) {
                lo = hi = mid;
                break;
            }
            (s < 0.0f ? lo : hi) = mid;
        }
        t = 0.5f * (lo + hi);
    }
    const Vec3 p = la + d * t;
    const Vec3 c = glm::clamp(p, -h, h);
    return {box.center + box.rotation * p, box.center + box.rotation * c, glm::length(p - c)};
}

}  // namespace vk
