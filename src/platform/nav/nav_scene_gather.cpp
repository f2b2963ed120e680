// Everything navigation knows of physics lives here.
#include "platform/nav/nav_scene_gather.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/core/scene.h"
#include "platform/nav/nav_box_mesh.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/nav/navigation_world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"

namespace vk {
namespace {

// Reduces each collider shape to one oriented box, the only form the bake input takes. A sphere or
// capsule gets the box that encloses it, so it claims slightly more room than the real shape,
// never less. A sphere sets no rotation and keeps NavBox's default.
NavBox ToNavBox(const WorldShape& shape) {
    NavBox box;
    switch (shape.kind) {
        case ShapeKind::Box:
            box.center = shape.box.center;
            box.rotation = shape.box.rotation;
            box.halfExtents = shape.box.halfExtents;
            break;
        case ShapeKind::Sphere:
            box.center = shape.sphere.center;
            box.halfExtents = Vec3(shape.sphere.radius);
            break;
        case ShapeKind::Capsule: {
            const Vec3 axis = shape.capsule.b - shape.capsule.a;
            const float r = shape.capsule.radius;
            box.center = (shape.capsule.a + shape.capsule.b) * 0.5f;
            // The capsule's axis becomes the box's local z, so the length must go into the z half
            // extent. With end points 1.0 apart and a radius of 0.3, the half extents are (0.3,
            // 0.3, 0.8).
            box.rotation = LookRotation(axis);
            box.halfExtents = Vec3(r, r, glm::length(axis) * 0.5f + r);
            break;
        }
    }
    return box;
}

// Everything of the box lies within the world's reach, where the bake's grid arithmetic holds.
bool InWorld(const NavBox& box) {
    Vec3 lo;
    Vec3 hi;
    BoxBounds(box, lo, hi);
    for (int i = 0; i < 3; ++i) {
        // Written as a negated "inside" test so that a NaN bound, which fails every comparison, is
        // rejected too. A bound exactly at kWorldExtent passes.
        if (!(lo[i] >= -kWorldExtent && hi[i] <= kWorldExtent)) return false;
    }
    return true;
}

void Warn(Log* log, std::string text) {
    if (log) log->Warning(std::move(text));
}

}  // namespace

// Floors are gathered first because the obstacle pass needs the finished list to leave them out. A
// bad collider is skipped with a warning and the rest still count.
NavBuildInput GatherSceneNavInput(Scene& scene, Log* log) {
    NavBuildInput input;
    std::vector<const Collider*> floors;
    for (NavMeshSurface* surface : scene.FindObjectsOfType<NavMeshSurface>()) {
        if (!surface->isActiveAndEnabled()) continue;
        GameObject& object = surface->gameObject();
        const BoxCollider* box = object.GetComponent<BoxCollider>();
        if (!box || !box->isActiveAndEnabled()) {
            Warn(log, "NavMeshSurface '" + object.Path() +
                          "' has no enabled BoxCollider; it adds no floor.");
            continue;
        }
        const WorldShape shape = box->Geometry();
        if (!IsFinite(shape)) {
            Warn(log, "NavMeshSurface '" + object.Path() +
                          "' has a broken transform; it adds no floor.");
            continue;
        }
        // Only a warning: unlike the other checks there is no skip, so the floor is still added at
        // its current pose.
        if (!object.isStatic) {
            Warn(log, "NavMeshSurface '" + object.Path() +
                          "' is not static; its floor is baked where it is now.");
        }
        if (!InWorld(ToNavBox(shape))) {
            Warn(log, "NavMeshSurface '" + object.Path() +
                          "' reaches outside the world; it adds no floor.");
            continue;
        }
        input.walkable.push_back(ToNavBox(shape));
        // Only accepted floors are remembered. The collider of a disabled surface is not, so if it
        // is static and solid the next pass can take it as an obstacle.
        floors.push_back(box);
    }
    if (const PhysicsWorld* physics = scene.FindSystem<PhysicsWorld>()) {
        for (const Collider* c : physics->colliders()) {
            if (!c->gameObject().isStatic || c->IsTriggerVolume()) continue;
            // Compared by address, so a floor's own box is not also added as an obstacle on top of
            // itself.
            if (std::find(floors.begin(), floors.end(), c) != floors.end()) continue;
            const WorldShape shape = c->Geometry();
            if (!IsFinite(shape)) {
                Warn(log, "Collider on '" + c->gameObject().Path() +
                              "' has a broken transform; navigation ignores it.");
                continue;
            }
            if (!InWorld(ToNavBox(shape))) {
                Warn(log, "Collider on '" + c->gameObject().Path() +
                              "' reaches outside the world; navigation ignores it.");
                continue;
            }
            input.obstacles.push_back(ToNavBox(shape));
        }
    }
    return input;
}

bool NavigationWorld::Build() {
    const NavBuildInput input = GatherSceneNavInput(scene_, scene_.services().log);
    // Obstacles alone cannot make a mesh. Returning before Build(input) leaves any earlier mesh
    // untouched.
    if (input.walkable.empty()) {
        Write(LogLevel::Error,
              "Navigation mesh build failed: the scene has no walkable floor (no enabled "
              "NavMeshSurface with a "
              "BoxCollider on an active object)" +
                  std::string(built() ? "; the previous mesh stays in use." : "."));
        return false;
    }
    return Build(input);
}

}  // namespace vk
