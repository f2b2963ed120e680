#pragma once

#include "platform/physics/shapes.h"

namespace vk {

Vec3 ClosestPointOnSegment(const Vec3& a, const Vec3& b, const Vec3& p);

struct SegmentPair {
    Vec3 onFirst{0.0f};
    Vec3 onSecond{0.0f};
};
// The closest points between segments p1-q1 and p2-q2.
SegmentPair ClosestPointsOfSegments(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2);

Vec3 ClosestPointOnBox(const OrientedBox& box, const Vec3& p);

struct SegmentBoxPair {
    Vec3 onSegment{0.0f};
    Vec3 onBox{0.0f};  // equal to onSegment where the segment runs through the box
    float distance = 0.0f;
};
// The closest points between segment a-b and a solid box.
SegmentBoxPair ClosestPointsOfSegmentAndBox(const OrientedBox& box, const Vec3& a, const Vec3& b);

}  // namespace vk
