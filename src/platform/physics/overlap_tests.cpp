/*
 * Decides whether two solids share a point by reducing the round ones to distances: a sphere
 * becomes its center and a capsule its inner segment, and the gap to the other shape is compared
 * with the radius. Two boxes go through a separating axis test instead. ShapesOverlap picks the
 * test from the two kinds, and exact contact counts as overlap throughout.
 */
#include "platform/physics/overlap_tests.h"

#include <cmath>
#include <utility>

#include "platform/physics/closest_points.h"

namespace vk {
namespace {

float Square(float x) {
    return x * x;
}

bool SphereVsShape(const SphereShape& s, const WorldShape& other) {
    const Vec3 p = ClosestPoint(other, s.center);
    const Vec3 d = p - s.center;
    return glm::dot(d, d) <= Square(s.radius);
}

// The capsule is all points within the radius of segment a-b, so each case measures from that
// segment. Against another round shape the radii add: radii 1 and 2 with the segments 3 apart give
// 9 <= 9, which touches.
bool CapsuleVsShape(const CapsuleShape& c, const WorldShape& other) {
    switch (other.kind) {
        case ShapeKind::Box:
            return ClosestPointsOfSegmentAndBox(other.box, c.a, c.b).distance <= c.radius;
        case ShapeKind::Sphere: {
            const Vec3 p = ClosestPointOnSegment(c.a, c.b, other.sphere.center);
            const Vec3 d = p - other.sphere.center;
            return glm::dot(d, d) <= Square(c.radius + other.sphere.radius);
        }
        case ShapeKind::Capsule: {
            const SegmentPair p =
                ClosestPointsOfSegments(c.a, c.b, other.capsule.a, other.capsule.b);
            const Vec3 d = p.onFirst - p.onSecond;
            return glm::dot(d, d) <= Square(c.radius + other.capsule.radius);
        }
    }
    return false;
}

}  // namespace

bool BoxesOverlap(const OrientedBox& a, const OrientedBox& b) {
    // Separating axes: the 3 + 3 face normals and the 9 edge cross products (Gottschalk).
    const glm::mat3 ra = glm::mat3_cast(a.rotation);
    const glm::mat3 rb = glm::mat3_cast(b.rotation);
    float r[3][3];
    float absR[3][3];
    constexpr float kParallel = 1e-6f;  // keeps near-parallel edge axes from reporting a gap
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(ra[i], rb[j]);
            absR[i][j] = std::abs(r[i][j]) + kParallel;
        }
    }
    const Vec3 tw = b.center - a.center;
    const Vec3 t(glm::dot(tw, ra[0]), glm::dot(tw, ra[1]), glm::dot(tw, ra[2]));
    const Vec3& ea = a.halfExtents;
    const Vec3& eb = b.halfExtents;
    // With aligned boxes of half extent 1, centers 3 apart on x give 3 > about 2, a gap; centers 2
    // apart still overlap.
    for (int i = 0; i < 3; ++i) {
        const float rb_ = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::abs(t[i]) > ea[i] + rb_) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra_ = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        const float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(tj) > ra_ + eb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            // On the cross product of a's axis i and b's axis j, each box reaches only by its
            // other two extents.
            const float ra_ = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb_ = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            const float d = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::abs(d) > ra_ + rb_) return false;
        }
    }
    return true;
}

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
    // Spheres are taken first, then capsules, so only a pair of boxes gets to the last line.
    if (a.kind == ShapeKind::Sphere) return SphereVsShape(a.sphere, b);
    if (b.kind == ShapeKind::Sphere) return SphereVsShape(b.sphere, a);
    if (a.kind == ShapeKind::Capsule) return CapsuleVsShape(a.capsule, b);
    if (b.kind == ShapeKind::Capsule) return CapsuleVsShape(b.capsule, a);
    return BoxesOverlap(a.box, b.box);
}

}  // namespace vk
