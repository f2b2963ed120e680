#pragma once

#include "platform/physics/collider.h"

namespace vk {

class BoxCollider : public Collider {
    VK_COMPONENT(BoxCollider)
  public:
    Vec3 size{1.0f};  // local, before the object's scale

    OrientedBox WorldBox() const;
    WorldShape Geometry() const override { return WorldShape::Of(WorldBox()); }

  protected:
    Parameters ShapeParameters() const override { return {size.x, size.y, size.z, 0.0f, 0.0f}; }

  public:
    static void Reflect(TypeBuilder<BoxCollider>& t) {
        ReflectCollider(t);
        t.field("size", &BoxCollider::size);
    }
};

}  // namespace vk
