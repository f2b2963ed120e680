/*
 * Derives the world sphere from the object's pose.
 */
#include "platform/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/world_pose.h"

namespace vk {

SphereShape SphereCollider::WorldSphere() const {
    const WorldPose pose = PoseOf(transform(), center());
    const Vec3 s = glm::abs(pose.scale);
    // Radius 0.5 under scale (1, -3, 2) becomes 1.5.
    return {pose.point, std::abs(radius_) * std::max({s.x, s.y, s.z})};
}

}  // namespace vk
