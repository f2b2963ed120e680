/*
 * Builds the world box, whose half extents stay non-negative even under a negative size or scale.
 */
#include "platform/physics/box_collider.h"

#include "platform/physics/world_pose.h"

namespace vk {

OrientedBox BoxCollider::WorldBox() const {
    const WorldPose pose = PoseOf(transform(), center());
    return {pose.point, glm::normalize(pose.rotation), glm::abs(size_ * pose.scale) * 0.5f};
}

}  // namespace vk
