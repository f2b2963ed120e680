#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/core/reflect.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/shapes.h"

namespace vk {

class PhysicsWorld;

// A solid or trigger volume on an object. While the collider is enabled on an active object it is
// registered with its scene's PhysicsWorld; only registered colliders are hit or report triggers.
// The shape follows the object's transform (position, rotation, lossy scale) at every query.
class Collider : public Component {
  public:
    Vec3 center{0.0f};  // local
    bool isTrigger = false;

    // The world-space shape now.
    virtual WorldShape Geometry() const = 0;

    // The same shape with its bounds, remembered between calls. Every call first checks that
    // nothing the shape is made from changed (the change stamps of the object and of each parent,
    // and the collider's own fields) since last time, so it is never stale.
    struct CachedShape {
        WorldShape shape;
        Aabb bounds;
        bool finite = false;  // a shape with NaN or infinity in it takes part in nothing
        // Rises each time the shape is made anew: the same number means the very same shape.
        std::uint64_t version = 0;
    };
    const CachedShape& Shape() const;

    // Character controllers are solids whatever isTrigger says.
    virtual bool IsTriggerVolume() const { return isTrigger; }

    Aabb bounds() const { return Shape().bounds; }
    // This collider alone; a ray from inside does not hit it.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfiniteDistance) const;
    // The point of the collider nearest to `p` (p itself when inside).
    Vec3 ClosestPoint(const Vec3& p) const;

    // Non-zero while registered; registration order, which queries use to break ties.
    std::uint64_t registrationSerial() const { return serial_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  protected:
    Collider() = default;

    // The collider's own fields that its shape is made from, besides `center`.
    using Parameters = std::array<float, 5>;
    virtual Parameters ShapeParameters() const = 0;

    template <class T>
    static void ReflectCollider(TypeBuilder<T>& t) {
        t.field("center", static_cast<Vec3 T::*>(&Collider::center))
            .field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger));
    }

  private:
    friend class PhysicsWorld;
    void Unregister();
    std::uint64_t serial_ = 0;

    // What the cached shape was made from: the change stamp of the object and of each parent,
    // and the collider's own fields. Objects nested deeper than this are not cached.
    static constexpr int kCachedDepth = 6;
    struct Cache {
        bool valid = false;
        int depth = 0;
        std::array<const Transform*, kCachedDepth> levels{};
        std::array<std::uint64_t, kCachedDepth> stamps{};
        std::uint64_t checkedAt = 0;  // the latest transform stamp when the chain was last checked
        Vec3 center{0.0f};
        Parameters parameters{};
        CachedShape shape;
    };
    mutable Cache cache_;
};

// The world-space scale of one radius across the two axes other than `axis`.
float RadiusScale(const Vec3& scale, int axis);

}  // namespace vk
