#pragma once

#include <vector>

#include "platform/core/space.h"

namespace vk {

// A box in world space: centre, rotation and half its size along its own axes.
struct NavBox {
    Vec3 center{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 halfExtents{0.5f};
};

// What a navigation mesh is built from. The top faces of walkable boxes (those facing up
// within the slope limit) are floor; obstacles are solid and never walkable, so agents keep
// clear of them and do not climb onto them.
struct NavBuildInput {
    std::vector<NavBox> walkable;
    std::vector<NavBox> obstacles;
};

}  // namespace vk
