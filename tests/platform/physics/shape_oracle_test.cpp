// The exact shape tests checked against slow, obviously right ones on many random shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/physics/closest_points.h"
#include "platform/physics/overlap_tests.h"
#include "platform/physics/ray_tests.h"

namespace vk {
namespace {

// One generator with a fixed seed feeds all draws, so a failing index can be run again. Adding,
// removing or reordering a draw changes the shapes that come after it, and with them the counts
// the tests expect.
struct RandomShapes {
    std::mt19937 rng{12345};
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    Vec3 Point(float extent) {
        return {Uniform(-extent, extent), Uniform(-extent, extent), Uniform(-extent, extent)};
    }
    Quat Rotation() {
        return EulerToQuat(Uniform(0.0f, 360.0f), Uniform(0.0f, 360.0f), Uniform(0.0f, 360.0f));
    }
    // Kinds repeat as box, sphere, capsule, so a loop index passed as kind covers all three in
    // turn.
    WorldShape Shape(int kind) {
        switch (kind % 3) {
            case 0:
                return WorldShape::Of(
                    OrientedBox{Point(1.0f),
                                Rotation(),
                                {Uniform(0.1f, 1.5f), Uniform(0.1f, 1.5f), Uniform(0.1f, 1.5f)}});
            case 1:
                return WorldShape::Of(SphereShape{Point(1.0f), Uniform(0.1f, 1.5f)});
            default: {
                const Vec3 c = Point(1.0f);
                // The half length may come close to zero, which brings in capsules that are nearly
                // spheres.
                const Vec3 half = Rotation() * Vec3(0.0f, Uniform(0.0f, 1.5f), 0.0f);
                return WorldShape::Of(CapsuleShape{c - half, c + half, Uniform(0.1f, 1.0f)});
            }
        }
    }
};

// Zero, up to rounding, for a point within the solid, since the closest point is then the point
// itself. The march and the grid below both rest on this.
float DistanceTo(const WorldShape& s, const Vec3& p) {
    return glm::distance(ClosestPoint(s, p), p);
}
// The closest point of a box comes back through its rotation, so "inside" allows for rounding.
bool Inside(const WorldShape& s, const Vec3& p) {
    return DistanceTo(s, p) <= 1e-5f;
}

TEST(ShapeOracle, RaysEnterWhereAFineMarchFirstFindsTheInside) {
    RandomShapes r;
    constexpr float kStep = 1e-3f;
    constexpr float kReach = 12.0f;
    int hitsChecked = 0;
    for (int i = 0; i < 240; ++i) {
        const WorldShape shape = r.Shape(i);
        // Aim near the shape so most rays hit, some graze and some miss.
        const Vec3 origin = glm::normalize(r.Point(1.0f) + Vec3(0.0f, 0.0f, 0.01f)) * 6.0f;
        const Aabb bounds = BoundsOf(shape);
        const Vec3 aim = (bounds.min + bounds.max) * 0.5f + r.Point(0.7f);
        const Ray ray{origin, glm::normalize(aim - origin)};
        if (Inside(shape, origin)) continue;
        SCOPED_TRACE("shape " + std::to_string(i));
        float marched = -1.0f;
        for (float t = 0.0f; t <= kReach; t += kStep) {
            if (Inside(shape, ray.GetPoint(t))) {
                marched = t;
                break;
            }
        }
        const std::optional<ShapeHit> hit = RaycastShape(ray, kReach, shape);
        if (marched >= 0.0f) {
            ASSERT_TRUE(hit) << "the march went in at " << marched;
            // The march stops at the first sample inside, up to one step after the true entry. The
            // second step leaves room for rounding and for the tolerance in Inside.
            EXPECT_NEAR(hit->distance, marched, 2 * kStep);
            const Vec3 p = ray.GetPoint(hit->distance);
            // A step of 0.01 along the normal must gain more than half of that in distance. An
            // inward normal would stay inside and give about zero.
            EXPECT_GT(DistanceTo(shape, p + hit->normal * 1e-2f), 5e-3f) << "the normal points out";
            EXPECT_LE(glm::dot(hit->normal, ray.direction), 1e-4f);
            ++hitsChecked;
        }
        // Checked even when the march found nothing, since a graze can pass between two samples.
        // Such a hit must still lie on the surface and be the first contact.
        if (hit) {
            const Vec3 p = ray.GetPoint(hit->distance);
            EXPECT_LT(DistanceTo(shape, p), 1e-4f) << "the hit point is on the surface";
            EXPECT_FALSE(Inside(shape, ray.GetPoint(hit->distance - 2 * kStep)))
                << "nothing of it comes earlier";
        }
    }
    // Guards against a test that passes because nearly all rays missed.
    EXPECT_GT(hitsChecked, 150);
}

TEST(ShapeOracle, OverlapAgreesWithSamplingTheSharedBounds) {
    RandomShapes r;
    constexpr float kGrid = 0.08f;
    int overlapping = 0;
    int apart = 0;
    for (int i = 0; i < 120; ++i) {
        const WorldShape a = r.Shape(i);
        // Dividing by 3 makes the second kind change once per three pairs, so nine pairs in a row
        // cover each combination of kinds. Pair 5 is a capsule (5 % 3 = 2) against a sphere (5 / 3
        // = 1).
        const WorldShape b = r.Shape(i / 3);
        SCOPED_TRACE("pair " + std::to_string(i));
        const bool exact = ShapesOverlap(a, b);
        EXPECT_EQ(exact, ShapesOverlap(b, a)) << "order does not matter";
        const Aabb ab = BoundsOf(a);
        const Aabb bb = BoundsOf(b);
        // Only the part common to both bounds can hold a shared point, widened here by one grid
        // step. When the bounds are more than two steps apart on an axis, lo passes hi, that loop
        // does not run and both flags stay false.
        const Vec3 lo = glm::max(ab.min, bb.min) - Vec3(kGrid);
        const Vec3 hi = glm::min(ab.max, bb.max) + Vec3(kGrid);
        bool sharedPoint = false;  // a sample inside both
        bool nearBoth = false;     // a sample within a grid step of both
        for (float x = lo.x; x <= hi.x && !sharedPoint; x += kGrid) {
            for (float y = lo.y; y <= hi.y && !sharedPoint; y += kGrid) {
                for (float z = lo.z; z <= hi.z && !sharedPoint; z += kGrid) {
                    const Vec3 p(x, y, z);
                    const float da = DistanceTo(a, p);
                    const float db = DistanceTo(b, p);
                    // Stopping early loses nothing: a shared point is also within a grid step of
                    // both, so nearBoth turns true in the same pass.
                    sharedPoint = da <= 1e-5f && db <= 1e-5f;
                    nearBoth = nearBoth || (da <= kGrid && db <= kGrid);
                }
            }
        }
        // This holds one way only. A sample in both shapes proves an overlap, but a thin overlap
        // can lie between samples.
        if (sharedPoint) {
            EXPECT_TRUE(exact);
        }
        // The other direction uses the looser flag. Any shared point has a sample within half a
        // cell's diagonal, 0.08·√3/2 ≈ 0.069, which is less than the step of 0.08.
        if (exact) {
            EXPECT_TRUE(nearBoth);
        }
        (exact ? overlapping : apart)++;
    }
    EXPECT_GT(overlapping, 20);
    EXPECT_GT(apart, 20);
}

TEST(ShapeOracle, SegmentDistancesMatchSamplingTheSegment) {
    RandomShapes r;
    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE("segment " + std::to_string(i));
        const OrientedBox box{
            r.Point(1.0f),
            r.Rotation(),
            {r.Uniform(0.1f, 1.0f), r.Uniform(0.1f, 1.0f), r.Uniform(0.1f, 1.0f)}};
        const Vec3 a = r.Point(3.0f);
        // Indices divisible by both 5 and 7, such as 0 and 35, give two segments of no length at
        // once.
        const Vec3 b = i % 5 == 0 ? a : r.Point(3.0f);  // some of no length
        const Vec3 c = r.Point(3.0f);
        const Vec3 d = i % 7 == 0 ? c + (b - a) : r.Point(3.0f);  // some parallel
        float sampledBox = INFINITY;
        float sampledSegment = INFINITY;
        for (int k = 0; k <= 2000; ++k) {
            const Vec3 p = glm::mix(a, b, k / 2000.0f);
            sampledBox = std::min(sampledBox, glm::distance(ClosestPointOnBox(box, p), p));
            sampledSegment =
                std::min(sampledSegment, glm::distance(ClosestPointOnSegment(c, d, p), p));
        }
        const SegmentBoxPair toBox = ClosestPointsOfSegmentAndBox(box, a, b);
        const float step = glm::distance(a, b) / 2000.0f;
        // Each sample is a point of the segment, so the sampled minimum can't be below the true
        // one. It bounds the exact answer from above.
        EXPECT_LE(toBox.distance, sampledBox + 1e-4f);
        // The best point has a sample within one step, and moving by a step changes a distance by
        // no more than that step. For a segment of length 6 the slack is 0.003; for one of no
        // length it is 0 and only the rounding allowance remains.
        EXPECT_GE(toBox.distance, sampledBox - step - 1e-4f);
        EXPECT_NEAR(glm::distance(toBox.onSegment, toBox.onBox), toBox.distance, 1e-4f);
        const SegmentPair toSegment = ClosestPointsOfSegments(a, b, c, d);
        const float between = glm::distance(toSegment.onFirst, toSegment.onSecond);
        EXPECT_LE(between, sampledSegment + 1e-4f);
        EXPECT_GE(between, sampledSegment - step - 1e-4f);
    }
}

TEST(ShapeOracle, BoxOverlapCoversEdgeToEdgeContacts) {
    // Two boxes that meet only across their edges: the face axes cannot tell them apart, the edge
    // cross products can.
    const OrientedBox a{Vec3(0.0f), EulerToQuat(0, 45, 0), Vec3(0.5f)};
    // Half the diagonal of a unit square, about 0.707: how far each turned box reaches along x.
    // The edge of one that faces the other runs along y, the other's along z, so their cross
    // product is the x axis.
    const float reach = 0.5f * std::sqrt(2.0f);
    struct Case {
        float gap;
        bool overlaps;
    };
    for (const Case c : {Case{-0.01f, true}, Case{0.01f, false}}) {
        // The centres are about 1.404 apart in the first case and 1.424 in the second, on either
        // side of the touching distance 1.414.
        const OrientedBox b{Vec3(reach + reach + c.gap, 0, 0), EulerToQuat(0, 0, 45), Vec3(0.5f)};
        SCOPED_TRACE(c.gap);
        EXPECT_EQ(BoxesOverlap(a, b), c.overlaps);
    }
}

}  // namespace
}  // namespace vk
