#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/scene.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/ray_tests.h"

namespace vk {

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
    if (!(len > 0.0f) || !std::isfinite(len) || !IsFinite(ray.origin) || std::isnan(maxDistance)) {
        return std::nullopt;
    }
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

const Collider::CachedShape& Collider::Shape() const {
    Cache& c = cache_;
    const std::uint64_t latest = Transform::LatestStamp();
    if (c.valid && c.fields == fieldsStamp_) {
        // No transform anywhere changed since the chain was last found the same.
        if (c.checkedAt == latest) return c.shape;
        // A level's stamp also covers its parent link, so equal stamps all the way up mean the
        // same chain of the same poses.
        const Transform* t = &transform();
        int depth = 0;
        for (; depth < c.depth && t; t = t->parent(), ++depth) {
            if (c.levels[depth] != t || c.stamps[depth] != t->changeStamp()) break;
        }
        if (depth == c.depth && t == nullptr) {
            c.checkedAt = latest;
            return c.shape;
        }
    }
    int depth = 0;
    const Transform* t = &transform();
    for (; t && depth < kCachedDepth; t = t->parent()) ++depth;
    const bool cacheable = t == nullptr;

    c.shape.shape = Geometry();
    ++c.shape.version;
    c.shape.finite = IsFinite(c.shape.shape);
    c.shape.bounds = c.shape.finite ? BoundsOf(c.shape.shape) : Aabb{};
    c.valid = cacheable;
    c.depth = depth;
    c.fields = fieldsStamp_;
    c.checkedAt = latest;
    t = &transform();
    for (int i = 0; i < depth; ++i, t = t->parent()) {
        c.levels[i] = t;
        c.stamps[i] = t->changeStamp();
    }
    return c.shape;
}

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
