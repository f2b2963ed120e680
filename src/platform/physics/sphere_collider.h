#pragma once

#include "platform/physics/collider.h"

namespace vk {

class SphereCollider : public Collider {
    VK_COMPONENT(SphereCollider)
  public:
    float radius = 0.5f;  // scaled by the largest axis of the object's scale

    SphereShape WorldSphere() const;
    WorldShape Geometry() const override { return WorldShape::Of(WorldSphere()); }

  protected:
    Parameters ShapeParameters() const override { return {radius, 0.0f, 0.0f, 0.0f, 0.0f}; }

  public:
    static void Reflect(TypeBuilder<SphereCollider>& t) {
        ReflectCollider(t);
        t.field("radius", &SphereCollider::radius);
    }
};

}  // namespace vk
