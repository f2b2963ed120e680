#pragma once

#include "platform/core/transform.h"

namespace vk {

// A local point of an object in world space, with the object's world rotation and lossy scale,
// from one walk up the hierarchy. Queries take this fresh every time, so nothing can go stale.
struct WorldPose {
    Vec3 point{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
};

WorldPose PoseOf(const Transform& transform, const Vec3& localPoint);

}  // namespace vk
