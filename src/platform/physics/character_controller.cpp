/*
 * Moves an upright capsule through the scene's solids. Move gathers the solids in reach, lets
 * MoveCapsule find how far the capsule gets, and shifts the object by that offset. The grounded
 * state it stores feeds the next call, so successive moves depend on each other; an ignored call
 * leaves all of it as it was.
 */
#include "platform/physics/character_controller.h"

#include <cmath>

#include "platform/base/log.h"
#include "platform/core/scene.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/character_motion.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/world_pose.h"

namespace vk {

CapsuleShape CharacterController::WorldCapsule() const {
    const WorldPose pose = PoseOf(transform(), center());
    // The object's rotation is not passed on, so the capsule's axis stays along world y however
    // the object turns.
    return MakeCapsule(pose.point, QuatIdentity(), pose.scale, radius_, height_, 1);
}

CollisionFlags CharacterController::Move(Vec3 displacement) {
    const std::string& who = gameObject().name;
    if (!isActiveAndEnabled()) {
        log().Warning("CharacterController.Move on '" + who +
                      "' ignored: the controller is not active.");
        return CollisionFlags::None;
    }
    const CapsuleShape start = WorldCapsule();
    if (!IsFinite(displacement) || !IsFinite(WorldShape::Of(start))) {
        log().Warning("CharacterController.Move on '" + who +
                      "' ignored: the displacement or the position is not a number.");
        return CollisionFlags::None;
    }
    const float reach =
        glm::length(displacement) + std::abs(stepOffset) + std::abs(skinWidth) + start.radius;
    // The cap keeps a huge displacement from gathering solids that one call could not get to.
    const Aabb region =
        BoundsOf(start).Expanded(std::min(reach, 2.0f * LongestMotion(start.radius)));
    std::vector<PhysicsWorld::Solid>& solids = solids_;
    scene().System<PhysicsWorld>().SolidsNear(region, gameObject(), solids);

    MotionSettings settings;
    settings.skinWidth = skinWidth;
    settings.stepOffset = stepOffset;
    settings.slopeLimit = slopeLimit;
    settings.wasGrounded = grounded_;
    const MotionResult result = MoveCapsule(start, displacement, solids, settings);
    if (result.cutShort) {
        log().Warning(
            "CharacterController.Move on '" + who + "' stopped short: a move longer than " +
            std::to_string(LongestMotion(start.radius)) + " is not followed in one call.");
    }
    // Shifted by the offset, not set to the capsule's place, because center() may lie away from
    // the object's origin.
    transform().SetPosition(transform().position() + result.offset);
    const float dt = deltaTime();
    // Taken from the offset achieved, not the one asked for, so a blocked move shows as slower.
    velocity_ = dt > 0.0f ? result.offset / dt : Vec3(0.0f);
    flags_ = result.flags;
    grounded_ = HasFlag(result.flags, CollisionFlags::Below);
    return result.flags;
}

}  // namespace vk
