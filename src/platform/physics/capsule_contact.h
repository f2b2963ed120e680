#pragma once

#include "platform/physics/shapes.h"

namespace vk {

// How a capsule lies against a solid.
struct CapsuleContact {
    float separation = 0.0f;        // surface to surface; negative when they overlap
    Vec3 normal{0.0f, 1.0f, 0.0f};  // from the solid towards the capsule: the way out
    Vec3 point{0.0f};               // on the solid's surface
    bool onEdge = false;            // the point is on an edge or corner of a box
};

CapsuleContact ContactOf(const CapsuleShape& capsule, const WorldShape& solid);

}  // namespace vk
