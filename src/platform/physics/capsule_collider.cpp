/*
 * Turns a capsule's radius, height and axis into the two end points and radius used in world
 * space.
 */
#include "platform/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/world_pose.h"

namespace vk {

CapsuleShape MakeCapsule(const Vec3& center, const Quat& rotation, const Vec3& scale, float radius,
                         float height, int axis) {
    if (axis < 0 || axis > 2) axis = 1;
    const float r = std::abs(radius) * RadiusScale(scale, axis);
    // Never under r, so the ends cannot cross: a scaled height of 2 with r at 0.5 puts each end
    // 0.5 from the centre.
    const float half = std::max(std::abs(height) * std::abs(scale[axis]) * 0.5f, r);
    Vec3 local(0.0f);
    local[axis] = 1.0f;
    const Vec3 dir = glm::normalize(rotation) * local;
    return {center - dir * (half - r), center + dir * (half - r), r};
}

CapsuleShape CapsuleCollider::WorldCapsule() const {
    const WorldPose pose = PoseOf(transform(), center());
    return MakeCapsule(pose.point, pose.rotation, pose.scale, radius_, height_, direction_);
}

}  // namespace vk
