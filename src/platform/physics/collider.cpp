/*
 * Ties a collider to its scene's physics world and answers queries on that collider alone.
 * Enabling registers it, and disabling or destroying takes it out again. Queries go through the
 * cached world shape, which Remake rebuilds when the transform or the collider's own fields have
 * changed.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/scene.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/ray_tests.h"

namespace vk {

Collider::~Collider() {
    // A scene torn down without the hooks: never leave the transform a dangling watcher.
    if (world_) transform().RemoveWatcher(*this);
}

void Collider::TellWorld() {
    world_->ColliderChanged(*this);
}

void Collider::OnEnable() {
    scene().System<PhysicsWorld>().Register(*this);
}

void Collider::OnDisable() {
    Unregister();
}

void Collider::OnDestroy() {
    Unregister();
}

void Collider::Unregister() {
    // Lets OnDisable and OnDestroy both come here; the second call finds nothing to do.
    if (serial_ == 0) return;
    // Never make the world here: a scene going away may already have dropped it.
    if (PhysicsWorld* world = scene().FindSystem<PhysicsWorld>()) {
        world->Unregister(*this);
    } else {
        serial_ = 0;
    }
}

std::optional<RaycastHit> Collider::Raycast(const Ray& ray, float maxDistance) const {
    const float len = glm::length(ray.direction);
    // The negated test rejects a NaN length as well as zero.
    if (!(len > 0.0f) || !std::isfinite(len) || !IsFinite(ray.origin) || std::isnan(maxDistance)) {
        return std::nullopt;
    }
    // With a unit direction the distance is in world units: for direction (0, 0, 2), a surface 3
    // away reports 3, not 1.5.
    const Ray unit{ray.origin, ray.direction / len};
    const CachedShape& shape = Shape();
    if (!shape.finite) return std::nullopt;
    const std::optional<ShapeHit> hit = RaycastShape(unit, maxDistance, shape.shape);
    if (!hit) return std::nullopt;
    RaycastHit out;
    out.collider = const_cast<Collider*>(this);
    out.object = &gameObject();
    out.point = unit.GetPoint(hit->distance);
    out.normal = hit->normal;
    out.distance = hit->distance;
    return out;
}

Vec3 Collider::ClosestPoint(const Vec3& p) const {
    return vk::ClosestPoint(Shape().shape, p);
}

const Collider::CachedShape& Collider::Remake() const {
    Cache& c = cache_;
    c.shape.shape = Geometry();
    // Tells holders of an older version, such as the grid, that their copy is out of date.
    ++c.shape.version;
    c.shape.finite = IsFinite(c.shape.shape);
    c.shape.bounds = c.shape.finite ? BoundsOf(c.shape.shape) : Aabb{};
    c.valid = true;
    c.world = gameObject().transform().worldStamp();
    c.fields = fieldsStamp_;
    return c.shape;
}

// The larger scale wins and signs are ignored: scale (2, 1, -3) about axis 1 gives 3.
float RadiusScale(const Vec3& scale, int axis) {
    const Vec3 s = glm::abs(scale);
    switch (axis) {
        case 0:
            return std::max(s.y, s.z);
        case 2:
            return std::max(s.x, s.y);
        default:
            return std::max(s.x, s.z);
    }
}

}  // namespace vk
