#pragma once

#include "platform/core/space.h"

namespace vk {

// World-space geometry of the collider kinds, scale already applied.
struct OrientedBox {
    Vec3 center{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 halfExtents{0.5f};
};

struct SphereShape {
    Vec3 center{0.0f};
    float radius = 0.5f;
};

// The points within `radius` of the segment a-b.
struct CapsuleShape {
    Vec3 a{0.0f};
    Vec3 b{0.0f};
    float radius = 0.5f;
};

struct Aabb {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
    bool Overlaps(const Aabb& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
    Aabb Expanded(float margin) const { return {min - Vec3(margin), max + Vec3(margin)}; }
};

enum class ShapeKind { Box, Sphere, Capsule };

// One collider's geometry at the moment it was taken.
struct WorldShape {
    ShapeKind kind = ShapeKind::Box;
    OrientedBox box;
    SphereShape sphere;
    CapsuleShape capsule;

    static WorldShape Of(const OrientedBox& b) {
        WorldShape s;
        s.kind = ShapeKind::Box;
        s.box = b;
        return s;
    }
    static WorldShape Of(const SphereShape& sp) {
        WorldShape s;
        s.kind = ShapeKind::Sphere;
        s.sphere = sp;
        return s;
    }
    static WorldShape Of(const CapsuleShape& c) {
        WorldShape s;
        s.kind = ShapeKind::Capsule;
        s.capsule = c;
        return s;
    }
};

Aabb BoundsOf(const OrientedBox& box);
Aabb BoundsOf(const SphereShape& sphere);
Aabb BoundsOf(const CapsuleShape& capsule);
Aabb BoundsOf(const WorldShape& shape);

// False when any coordinate is NaN or infinite: such a shape takes part in nothing.
bool IsFinite(const WorldShape& shape);
bool IsFinite(const Vec3& v);

// The point of the shape nearest to `p` (p itself when inside).
Vec3 ClosestPoint(const WorldShape& shape, const Vec3& p);

}  // namespace vk
