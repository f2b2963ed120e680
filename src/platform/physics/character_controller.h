#pragma once

#include "platform/physics/collider.h"

namespace vk {

// A character's upright capsule (along world y, whatever the object's rotation), moved by the
// caller with collisions. It is also a solid to rays, triggers and other characters; isTrigger
// does not apply to it. Gravity is the caller's.
class CharacterController : public Collider {
    VK_COMPONENT(CharacterController)
  public:
    float radius = 0.5f;
    float height = 2.0f;  // end caps included
    float stepOffset = 0.3f;
    float slopeLimit = 45.0f;  // degrees
    float skinWidth = 0.08f;

    // Moves by `displacement`, sliding along what it runs into. Colliders of this object and of
    // the objects below it (what it carries) do not block it.
    CollisionFlags Move(Vec3 displacement);

    // Touched ground below during the last Move.
    bool isGrounded() const { return grounded_; }
    // The last Move's actual displacement over the frame time.
    Vec3 velocity() const { return velocity_; }
    CollisionFlags collisionFlags() const { return flags_; }

    CapsuleShape WorldCapsule() const;
    WorldShape Geometry() const override { return WorldShape::Of(WorldCapsule()); }
    bool IsTriggerVolume() const override { return false; }

  protected:
    Parameters ShapeParameters() const override { return {radius, height, 0.0f, 0.0f, 0.0f}; }

  public:
    static void Reflect(TypeBuilder<CharacterController>& t) {
        RegisterEnum<CollisionFlags>("CollisionFlags",
                                     {{"None", 0}, {"Sides", 1}, {"Above", 2}, {"Below", 4}});
        t.field("center", static_cast<Vec3 CharacterController::*>(&Collider::center))
            .field("radius", &CharacterController::radius)
            .field("height", &CharacterController::height)
            .field("stepOffset", &CharacterController::stepOffset)
            .field("slopeLimit", &CharacterController::slopeLimit)
            .field("skinWidth", &CharacterController::skinWidth)
            .readonly("isGrounded", [](const CharacterController& c) { return c.isGrounded(); })
            .readonly("velocity", [](const CharacterController& c) { return c.velocity(); })
            .readonly("collisionFlags",
                      [](const CharacterController& c) { return c.collisionFlags(); })
            .op("Move", &CharacterController::Move);
    }

  private:
    bool grounded_ = false;
    Vec3 velocity_{0.0f};
    CollisionFlags flags_ = CollisionFlags::None;
};

}  // namespace vk
