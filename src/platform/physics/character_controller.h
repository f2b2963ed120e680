#pragma once

#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace vk {

// A character's upright capsule (along world y, whatever the object's rotation), moved by the
// caller with collisions. It is also a solid to rays, triggers and other characters; isTrigger
// does not apply to it. Gravity is the caller's.
class CharacterController : public Collider {
    VK_COMPONENT(CharacterController)
  public:
    CharacterController() : Collider(true) {}

    float radius() const { return radius_; }
    void SetRadius(float r) { Assign(radius_, r); }
    float height() const { return height_; }  // end caps included
    void SetHeight(float h) { Assign(height_, h); }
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

    static void Reflect(TypeBuilder<CharacterController>& t) {
        RegisterEnum<CollisionFlags>("CollisionFlags",
                                     {{"None", 0}, {"Sides", 1}, {"Above", 2}, {"Below", 4}});
        ReflectCenter(t);
        t.property(
             "radius", [](const CharacterController& c) { return c.radius(); },
             [](CharacterController& c, float v) { c.SetRadius(v); })
            .property(
                "height", [](const CharacterController& c) { return c.height(); },
                [](CharacterController& c, float v) { c.SetHeight(v); })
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
    float radius_ = 0.5f;
    float height_ = 2.0f;
    bool grounded_ = false;
    Vec3 velocity_{0.0f};
    CollisionFlags flags_ = CollisionFlags::None;
    std::vector<PhysicsWorld::Solid> solids_;  // the last move's, kept for its room
};

}  // namespace vk
