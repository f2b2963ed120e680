#pragma once

#include <vector>

#include "platform/physics/physics_types.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/shapes.h"

namespace vk {

struct MotionSettings {
    float skinWidth = 0.08f;   // the gap kept to every surface; touching within it counts
    float stepOffset = 0.3f;   // the highest step climbed, from the ground under the character
    float slopeLimit = 45.0f;  // degrees; steeper faces act as walls
    bool wasGrounded = false;  // the last move ended on the ground (steps need footing)
};

struct MotionResult {
    Vec3 offset{0.0f};  // how far the capsule moved
    CollisionFlags flags = CollisionFlags::None;
    bool cutShort = false;  // too long to follow in steps the capsule cannot tunnel through
};

// Moves an upright capsule (a below b) by `displacement` through `solids`: collide and slide in
// steps shorter than half the radius, so no wall is passed over, pushing out of whatever it runs
// into; climbs steps up to stepOffset and treats faces steeper than slopeLimit as walls.
MotionResult MoveCapsule(const CapsuleShape& capsule, const Vec3& displacement,
                         const std::vector<PhysicsWorld::Solid>& solids,
                         const MotionSettings& settings);

// The longest displacement MoveCapsule follows for a capsule of `radius`.
float LongestMotion(float radius);

}  // namespace vk
