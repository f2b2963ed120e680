/*
 * Answers geometry questions about a WorldShape by switching on its kind and reading only the
 * member that kind selects; the others just hold defaults. Bounds go to a per-shape overload, and
 * the finite check covers each number of the selected shape. For the nearest point, boxes and
 * segments are handed to the closest-point helpers, while spheres and capsules pull an outside
 * point back along its offset to the radius.
 */
#include "platform/physics/shapes.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/closest_points.h"

namespace vk {

Aabb BoundsOf(const OrientedBox& box) {
    // The extent along each world axis is the box's half extents projected onto it.
    const glm::mat3 r = glm::mat3_cast(box.rotation);
    Vec3 e(0.0f);
    for (int axis = 0; axis < 3; ++axis) {
        // Column r[axis] is the box's own axis in world space; without abs, opposite signs would
        // cancel and shrink the bounds. Half extents of 1 turned 45 degrees about z give e =
        // (1.414, 1.414, 1).
        e += glm::abs(r[axis]) * box.halfExtents[axis];
    }
    return {box.center - e, box.center + e};
}

Aabb BoundsOf(const SphereShape& sphere) {
    return {sphere.center - Vec3(sphere.radius), sphere.center + Vec3(sphere.radius)};
}

Aabb BoundsOf(const CapsuleShape& capsule) {
    return {glm::min(capsule.a, capsule.b) - Vec3(capsule.radius),
            glm::max(capsule.a, capsule.b) + Vec3(capsule.radius)};
}

Aabb BoundsOf(const WorldShape& shape) {
    switch (shape.kind) {
        case ShapeKind::Box:
            return BoundsOf(shape.box);
        case ShapeKind::Sphere:
            return BoundsOf(shape.sphere);
        case ShapeKind::Capsule:
            return BoundsOf(shape.capsule);
    }
    return {};
}

bool IsFinite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool IsFinite(const WorldShape& shape) {
    switch (shape.kind) {
        case ShapeKind::Box: {
            const Quat& q = shape.box.rotation;
            return IsFinite(shape.box.center) && IsFinite(shape.box.halfExtents) &&
                   std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) &&
                   std::isfinite(q.z);
        }
        case ShapeKind::Sphere:
            return IsFinite(shape.sphere.center) && std::isfinite(shape.sphere.radius);
        case ShapeKind::Capsule:
            return IsFinite(shape.capsule.a) && IsFinite(shape.capsule.b) &&
                   std::isfinite(shape.capsule.radius);
    }
    // A kind outside the enum counts as not finite.
    return false;
}

Vec3 ClosestPoint(const WorldShape& shape, const Vec3& p) {
    switch (shape.kind) {
        case ShapeKind::Box:
            return ClosestPointOnBox(shape.box, p);
        case ShapeKind::Sphere: {
            const Vec3 d = p - shape.sphere.center;
            const float len = glm::length(d);
            // With a radius of zero or more, this also catches p at the center, where the division
            // below would be by zero.
            if (len <= shape.sphere.radius) return p;
            return shape.sphere.center + d * (shape.sphere.radius / len);
        }
        case ShapeKind::Capsule: {
            // From here the capsule is a sphere around the nearest point of its axis.
            const Vec3 axisPoint = ClosestPointOnSegment(shape.capsule.a, shape.capsule.b, p);
            const Vec3 d = p - axisPoint;
            const float len = glm::length(d);
            if (len <= shape.capsule.radius) return p;
            return axisPoint + d * (shape.capsule.radius / len);
        }
    }
    return p;
}

}  // namespace vk
