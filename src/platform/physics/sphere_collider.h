/*
 * A collider that stores an unscaled radius and computes its world-space sphere from the object's
 * pose on each request, wrapped as a WorldShape for the generic collider interface.
 */
#pragma once

#include "platform/physics/collider.h"

namespace vk {

class SphereCollider : public Collider {
    VK_COMPONENT(SphereCollider)
  public:
    float radius() const { return radius_; }  // scaled by the largest axis of the object's scale
    void SetRadius(float r) { Assign(radius_, r); }

    SphereShape WorldSphere() const;
    WorldShape Geometry() const override { return WorldShape::Of(WorldSphere()); }

    static void Reflect(TypeBuilder<SphereCollider>& t) {
        ReflectCollider(t);
        // Reflected writes go through SetRadius, so they take the same Assign path.
        t.property(
            "radius", [](const SphereCollider& c) { return c.radius(); },
            [](SphereCollider& c, float v) { c.SetRadius(v); });
    }

  private:
    float radius_ = 0.5f;
};

}  // namespace vk
