#include "platform/physics/world_pose.h"

namespace vk {

WorldPose PoseOf(const Transform& transform, const Vec3& localPoint) {
    // Each level's matrix is translate * rotate * scale, so applying them from the object up
    // gives the same point as the full local-to-world matrix.
    WorldPose pose;
    pose.point = localPoint;
    for (const Transform* t = &transform; t; t = t->parent()) {
        pose.point = t->localPosition() + t->localRotation() * (t->localScale() * pose.point);
        pose.rotation = t->localRotation() * pose.rotation;
        pose.scale = t->localScale() * pose.scale;
    }
    return pose;
}

}  // namespace vk
