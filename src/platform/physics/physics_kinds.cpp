/*
 * Passes the physics component classes to TypeOf one by one; a new kind needs its header and its
 * own line here.
 */
#include "platform/physics/physics_kinds.h"

#include "platform/physics/box_collider.h"
#include "platform/physics/camera.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/sphere_collider.h"

namespace vk {

void RegisterPhysicsComponents() {
    TypeOf<BoxCollider>();
    TypeOf<SphereCollider>();
    TypeOf<CapsuleCollider>();
    TypeOf<CharacterController>();
    TypeOf<Camera>();
}

}  // namespace vk
