/*
 * Finds where a ray first enters a box, sphere or capsule, giving the distance and the outward
 * normal there. Directions are taken as unit length, so the ray parameter is the distance itself.
 * A ray starting inside a shape reports no hit on it. RaycastShape chooses the test by kind, and
 * RayTouchesAabb is the cheap check to run before it, fed with the result of InverseDirection.
 */
#include "platform/physics/ray_tests.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/closest_points.h"

namespace vk {

std::optional<ShapeHit> RaycastBox(const Ray& ray, float maxDistance, const OrientedBox& box) {
    // For a unit quaternion the conjugate is the inverse. In the box's frame the faces lie on the
    // axes, and as rotation keeps lengths, distances found there hold in the world.
    const Quat inv = glm::conjugate(box.rotation);
    const Vec3 o = inv * (ray.origin - box.center);
    const Vec3 d = inv * ray.direction;
    const Vec3& h = box.halfExtents;
    float tEnter = -kInfiniteDistance;
    float tExit = kInfiniteDistance;
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces: the ray misses if it starts outside them, and otherwise
        // they set no limit.
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < -h[i] || o[i] > h[i]) return std::nullopt;
            continue;
        }
        const float inv_d = 1.0f / d[i];
        // Distances to the two faces of this axis. From z = -5 along +z with half extent 1 they
        // are 4 and 6, so the ray enters at 4 through the face with normal -z.
        float t0 = (-h[i] - o[i]) * inv_d;
        float t1 = (h[i] - o[i]) * inv_d;
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > tEnter) {
            tEnter = t0;
            enterAxis = i;
            enterSign = d[i] > 0.0f ? -1.0f : 1.0f;
        }
        tExit = std::min(tExit, t1);
        if (tEnter > tExit) return std::nullopt;
    }
    // No entering face ahead: the box is behind the ray or holds its origin.
    if (enterAxis < 0 || tEnter < 0.0f || tEnter > maxDistance) return std::nullopt;
    Vec3 n(0.0f);
    n[enterAxis] = enterSign;
    return ShapeHit{tEnter, glm::normalize(box.rotation * n)};
}

std::optional<ShapeHit> RaycastSphere(const Ray& ray, float maxDistance,
                                      const SphereShape& sphere) {
    const Vec3 m = ray.origin - sphere.center;
    const float b = glm::dot(m, ray.direction);
    const float c = glm::dot(m, m) - sphere.radius * sphere.radius;
    if (c < 0.0f) return std::nullopt;  // inside
    if (b > 0.0f) return std::nullopt;  // outside and heading away
    // Roots of t*t + 2*b*t + c. From 5 away, aimed at the center of a sphere of radius 1, b = -5
    // and c = 24, so disc = 1 and t = 4.
    const float disc = b * b - c;
    if (disc < 0.0f) return std::nullopt;
    const float t = std::max(0.0f, -b - std::sqrt(disc));
    if (t > maxDistance) return std::nullopt;
    const Vec3 n = ray.GetPoint(t) - sphere.center;
    const float len = glm::length(n);
    // The length is zero when a sphere of radius 0 is hit at its center; the normal then faces
    // back along the ray.
    return ShapeHit{t, len > 0.0f ? n / len : -ray.direction};
}

std::optional<ShapeHit> RaycastCapsule(const Ray& ray, float maxDistance,
                                       const CapsuleShape& capsule) {
    const Vec3 axisPoint = ClosestPointOnSegment(capsule.a, capsule.b, ray.origin);
    if (glm::dot(ray.origin - axisPoint, ray.origin - axisPoint) <
        capsule.radius * capsule.radius) {
        return std::nullopt;  // inside
    }
    // The capsule is the union of the two end spheres and the finite cylinder between them; from
    // outside, the first entry into the union is the first entry into any of the three.
    std::optional<ShapeHit> best = RaycastSphere(ray, maxDistance, {capsule.a, capsule.radius});
    auto consider = [&best](std::optional<ShapeHit> h) {
        if (h && (!best || h->distance < best->distance)) best = h;
    };
    consider(RaycastSphere(ray, maxDistance, {capsule.b, capsule.radius}));
    const Vec3 axis = capsule.b - capsule.a;
    const float len = glm::length(axis);
    // With the ends practically in one place there is no axis to divide by, and the sphere tests
    // have already covered the shape.
    if (len > 1e-6f) {
        const Vec3 u = axis / len;
        const Vec3 m = ray.origin - capsule.a;
        // Removing the part along the axis turns the cylinder into a circle in the plane across
        // it.
        const Vec3 dp = ray.direction - u * glm::dot(ray.direction, u);
        const Vec3 mp = m - u * glm::dot(m, u);
        const float qa = glm::dot(dp, dp);
        const float qb = glm::dot(mp, dp);
        const float qc = glm::dot(mp, mp) - capsule.radius * capsule.radius;
        const float disc = qb * qb - qa * qc;
        // A ray along the axis has qa near 0 and never crosses the side, so only the end spheres
        // can be hit.
        if (qa > 1e-12f && disc >= 0.0f) {
            const float t = (-qb - std::sqrt(disc)) / qa;
            const float s = glm::dot(m + ray.direction * t, u);
            // `s` is the height along the axis; outside 0..len the hit is on the endless cylinder,
            // not on the capsule. A start within that cylinder but past an end gives a negative t
            // and is left to the spheres.
            if (t >= 0.0f && t <= maxDistance && s >= 0.0f && s <= len) {
                const Vec3 n = mp + dp * t;
                const float nlen = glm::length(n);
                consider(ShapeHit{t, nlen > 0.0f ? n / nlen : -ray.direction});
            }
        }
    }
    return best;
}

std::optional<ShapeHit> RaycastShape(const Ray& ray, float maxDistance, const WorldShape& shape) {
    switch (shape.kind) {
        case ShapeKind::Box:
            return RaycastBox(ray, maxDistance, shape.box);
        case ShapeKind::Sphere:
            return RaycastSphere(ray, maxDistance, shape.sphere);
        case ShapeKind::Capsule:
            return RaycastCapsule(ray, maxDistance, shape.capsule);
    }
    return std::nullopt;
}

bool RayTouchesAabb(const Ray& ray, const Vec3& inverseDirection, float maxDistance,
                    const Aabb& box) {
    // The inverse of a zero component is huge rather than infinite, so no 0 * inf makes NaN.
    const Vec3 t0 = (box.min - ray.origin) * inverseDirection;
    const Vec3 t1 = (box.max - ray.origin) * inverseDirection;
    const Vec3 lo = glm::min(t0, t1);
    const Vec3 hi = glm::max(t0, t1);
    // Starting from 0 and ending at maxDistance rejects boxes behind the origin or out of reach,
    // while an origin inside the box passes.
    const float enter = std::max(std::max(lo.x, lo.y), std::max(lo.z, 0.0f));
    const float exit = std::min(std::min(hi.x, hi.y), std::min(hi.z, maxDistance));
    return enter <= exit;
}

// (0, 0, 1) becomes (1e30, 1e30, 1). Where a component is zero, an origin between the box's faces
// gives a range from hugely negative to hugely positive, which limits nothing; outside them both
// ends share a sign and the box is rejected.
Vec3 InverseDirection(const Vec3& d) {
    constexpr float kHuge = 1e30f;
    Vec3 inv;
    for (int i = 0; i < 3; ++i) {
        inv[i] = std::abs(d[i]) > 1e-20f ? 1.0f / d[i] : (std::signbit(d[i]) ? -kHuge : kHuge);
    }
    return inv;
}

}  // namespace vk
