#pragma once

#include <optional>

#include "platform/physics/physics_types.h"
#include "platform/physics/shapes.h"

namespace vk {

struct ShapeHit {
    float distance = 0.0f;
    Vec3 normal{0.0f};
};

// Exact ray tests. `ray.direction` must be unit length. A ray that starts inside a shape does not
// hit it: it can only leave, and a query from inside a wall should see what lies beyond.
std::optional<ShapeHit> RaycastBox(const Ray& ray, float maxDistance, const OrientedBox& box);
std::optional<ShapeHit> RaycastSphere(const Ray& ray, float maxDistance, const SphereShape& sphere);
std::optional<ShapeHit> RaycastCapsule(const Ray& ray, float maxDistance,
                                       const CapsuleShape& capsule);
std::optional<ShapeHit> RaycastShape(const Ray& ray, float maxDistance, const WorldShape& shape);

// Whether the ray passes within the bounds before maxDistance (a cheap test before the exact one).
// `inverseDirection` comes from InverseDirection.
bool RayTouchesAabb(const Ray& ray, const Vec3& inverseDirection, float maxDistance,
                    const Aabb& box);
Vec3 InverseDirection(const Vec3& direction);

}  // namespace vk
