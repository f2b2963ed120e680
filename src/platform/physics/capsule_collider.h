#pragma once

#include "platform/physics/collider.h"

namespace vk {

// A capsule along one local axis; `height` is the whole length, end caps included.
class CapsuleCollider : public Collider {
    VK_COMPONENT(CapsuleCollider)
  public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;  // 0 = x, 1 = y, 2 = z; anything else reads as y

    CapsuleShape WorldCapsule() const;
    WorldShape Geometry() const override { return WorldShape::Of(WorldCapsule()); }

  protected:
    Parameters ShapeParameters() const override {
        return {radius, height, static_cast<float>(direction), 0.0f, 0.0f};
    }

  public:
    static void Reflect(TypeBuilder<CapsuleCollider>& t) {
        ReflectCollider(t);
        t.field("radius", &CapsuleCollider::radius)
            .field("height", &CapsuleCollider::height)
            .field("direction", &CapsuleCollider::direction);
    }
};

// A capsule of `radius` and `height` along `axis` of a frame at `center` turned by `rotation`
// and scaled by `scale`. Too short a height leaves a sphere.
CapsuleShape MakeCapsule(const Vec3& center, const Quat& rotation, const Vec3& scale, float radius,
                         float height, int axis);

}  // namespace vk
