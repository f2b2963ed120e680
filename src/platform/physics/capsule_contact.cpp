#include "platform/physics/capsule_contact.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/closest_points.h"

namespace vk {
namespace {

constexpr float kTouching = 1e-6f;

// Around a round solid: `axisPoint` on the capsule's axis, `core` the nearest point of the solid's
// own axis (its centre for a sphere), `radius` the solid's.
CapsuleContact RoundContact(const CapsuleShape& capsule, const Vec3& axisPoint, const Vec3& core,
                            float radius) {
    CapsuleContact c;
    const Vec3 v = axisPoint - core;
    const float d = glm::length(v);
    // Axes that meet give no direction; up lifts the character out, as standing on it would.
    c.normal = d > kTouching ? v / d : Vec3(0.0f, 1.0f, 0.0f);
    c.separation = d - radius - capsule.radius;
    c.point = core + c.normal * radius;
    return c;
}

CapsuleContact BoxContact(const CapsuleShape& capsule, const OrientedBox& box) {
    const SegmentBoxPair pair = ClosestPointsOfSegmentAndBox(box, capsule.a, capsule.b);
    const Quat inv = glm::conjugate(box.rotation);
    const Vec3& h = box.halfExtents;
    CapsuleContact c;
    if (pair.distance > kTouching) {
        c.normal = (pair.onSegment - pair.onBox) / pair.distance;
        c.separation = pair.distance - capsule.radius;
        c.point = pair.onBox;
        const Vec3 local = inv * (pair.onBox - box.center);
        int atFace = 0;
        for (int i = 0; i < 3; ++i) {
            if (std::abs(std::abs(local[i]) - h[i]) <= 1e-4f * (1.0f + h[i])) ++atFace;
        }
        c.onEdge = atFace >= 2;
        return c;
    }
    // The axis runs through the box: leave through the face that needs the shortest push of the
    // whole axis.
    const Vec3 la = inv * (capsule.a - box.center);
    const Vec3 lb = inv * (capsule.b - box.center);
    float best = INFINITY;
    Vec3 localNormal(0.0f, 1.0f, 0.0f);
    for (int i = 0; i < 3; ++i) {
        const float outPlus = h[i] - std::min(la[i], lb[i]);
        const float outMinus = std::max(la[i], lb[i]) + h[i];
        if (outPlus < best) {
            best = outPlus;
            localNormal = Vec3(0.0f);
            localNormal[i] = 1.0f;
        }
        if (outMinus < best) {
            best = outMinus;
            localNormal = Vec3(0.0f);
            localNormal[i] = -1.0f;
        }
    }
    c.normal = box.rotation * localNormal;
    c.separation = -best - capsule.radius;
    c.point = pair.onBox;
    return c;
}

}  // namespace

CapsuleContact ContactOf(const CapsuleShape& capsule, const WorldShape& solid) {
    switch (solid.kind) {
        case ShapeKind::Box:
            return BoxContact(capsule, solid.box);
        case ShapeKind::Sphere: {
            const Vec3 q = ClosestPointOnSegment(capsule.a, capsule.b, solid.sphere.center);
            return RoundContact(capsule, q, solid.sphere.center, solid.sphere.radius);
        }
        case ShapeKind::Capsule: {
            const SegmentPair p =
                ClosestPointsOfSegments(capsule.a, capsule.b, solid.capsule.a, solid.capsule.b);
            return RoundContact(capsule, p.onFirst, p.onSecond, solid.capsule.radius);
        }
    }
    return {};
}

}  // namespace vk
