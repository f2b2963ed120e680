/*
 * Gives an object a box shape, worked out from its transform at each call to WorldBox or Geometry,
 * so no world-space copy is held here.
 */
#pragma once

#include "platform/physics/collider.h"

namespace vk {

class BoxCollider : public Collider {
    VK_COMPONENT(BoxCollider)
  public:
    const Vec3& size() const { return size_; }  // local, before the object's scale
    void SetSize(const Vec3& s) { Assign(size_, s); }

    OrientedBox WorldBox() const;
    WorldShape Geometry() const override { return WorldShape::Of(WorldBox()); }

    // Writes through SetSize, so a reflected change takes the same path as one from code.
    static void Reflect(TypeBuilder<BoxCollider>& t) {
        ReflectCollider(t);
        t.property(
            "size", [](const BoxCollider& c) { return c.size(); },
            [](BoxCollider& c, const Vec3& v) { c.SetSize(v); });
    }

  private:
    Vec3 size_{1.0f};
};

}  // namespace vk
