#pragma once

#include "platform/physics/collider.h"

namespace vk {

// A capsule along one local axis; `height` is the whole length, end caps included.
class CapsuleCollider : public Collider {
    VK_COMPONENT(CapsuleCollider)
  public:
    float radius() const { return radius_; }
    void SetRadius(float r) { Assign(radius_, r); }
    float height() const { return height_; }
    void SetHeight(float h) { Assign(height_, h); }
    int direction() const { return direction_; }  // 0 = x, 1 = y, 2 = z; anything else reads as y
    void SetDirection(int d) { Assign(direction_, d); }

    CapsuleShape WorldCapsule() const;
    WorldShape Geometry() const override { return WorldShape::Of(WorldCapsule()); }

    static void Reflect(TypeBuilder<CapsuleCollider>& t) {
        ReflectCollider(t);
        t.property(
             "radius", [](const CapsuleCollider& c) { return c.radius(); },
             [](CapsuleCollider& c, float v) { c.SetRadius(v); })
            .property(
                "height", [](const CapsuleCollider& c) { return c.height(); },
                [](CapsuleCollider& c, float v) { c.SetHeight(v); })
            .property(
                "direction", [](const CapsuleCollider& c) { return c.direction(); },
                [](CapsuleCollider& c, int v) { c.SetDirection(v); });
    }

  private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

// A capsule of `radius` and `height` along `axis` of a frame at `center` turned by `rotation`
// and scaled by `scale`. Too short a height leaves a sphere.
CapsuleShape MakeCapsule(const Vec3& center, const Quat& rotation, const Vec3& scale, float radius,
                         float height, int axis);

}  // namespace vk
