/*
 * Builds the physics scenes the tests query. The shape helpers go through Place, which spawns a
 * named object and sets its local transform, then add one collider and set its dimensions. They
 * return references into the scene, so a test can go on to change the layer, trigger flag, size or
 * enabled state and query world() again.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/core/clock.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/sphere_collider.h"
#include "support/bare_scene.h"

namespace vk::physics_test {

// A bare scene stepped in fixed frames, with helpers that place colliders.
struct PhysicsScene : test::BareScene {
    PhysicsWorld& world() { return scene.System<PhysicsWorld>(); }

    GameObject& Place(const std::string& name, Vec3 position, Vec3 euler = Vec3(0.0f),
                      Vec3 scale = Vec3(1.0f)) {
        GameObject& o = scene.Spawn(name);
        o.transform().SetLocalPosition(position);
        o.transform().SetLocalEulerAngles(euler);
        o.transform().SetLocalScale(scale);
        return o;
    }
    BoxCollider& Box(const std::string& name, Vec3 position, Vec3 size, Vec3 euler = Vec3(0.0f),
                     Vec3 scale = Vec3(1.0f)) {
        BoxCollider& b = Place(name, position, euler, scale).AddComponent<BoxCollider>();
        b.SetSize(size);
        return b;
    }
    SphereCollider& Sphere(const std::string& name, Vec3 position, float radius) {
        SphereCollider& s = Place(name, position).AddComponent<SphereCollider>();
        s.SetRadius(radius);
        return s;
    }
    // The direction is the local axis the capsule lies along: 0 for x, 1 for y, 2 for z. It stands
    // upright unless told otherwise.
    CapsuleCollider& Capsule(const std::string& name, Vec3 position, float radius, float height,
                             int direction = 1, Vec3 euler = Vec3(0.0f)) {
        CapsuleCollider& c = Place(name, position, euler).AddComponent<CapsuleCollider>();
        c.SetRadius(radius);
        c.SetHeight(height);
        c.SetDirection(direction);
        return c;
    }
};

// Turns a miss into "(none)", so a test can compare hit and miss alike as strings.
inline std::string Name(const std::optional<RaycastHit>& hit) {
    return hit ? hit->object->name : "(none)";
}

}  // namespace vk::physics_test
