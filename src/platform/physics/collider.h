#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/core/reflect.h"
#include "platform/core/same_bits.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/shapes.h"

namespace vk {

class ColliderGrid;
class PhysicsWorld;
class TriggerOverlapFinder;

// A solid or trigger volume on an object. While the collider is enabled on an active object it is
// registered with its scene's PhysicsWorld; only registered colliders are hit or report triggers.
// The shape follows the object's transform (position, rotation, lossy scale) at every query.
// The collider's own fields are written through setters only, so caches of its shape (and the
// world's index of them) learn of every change; while registered, the collider tells its world
// of every change of those fields and of its world pose, so the world's indexes look only at what
// changed.
class Collider : public Component, private PoseWatcher {
  public:
    ~Collider() override;

    const Vec3& center() const { return center_; }  // local
    void SetCenter(const Vec3& c) { Assign(center_, c); }
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool t) { Assign(isTrigger_, t); }

    // The world-space shape now.
    virtual WorldShape Geometry() const = 0;

    // The same shape with its bounds, remembered between calls. Every call first checks that
    // nothing the shape is made from changed (the world stamp of the object's transform, which
    // covers every parent, and the stamp of the collider's own fields) since last time, so it is
    // never stale.
    struct CachedShape {
        WorldShape shape;
        Aabb bounds;
        bool finite = false;  // a shape with NaN or infinity in it takes part in nothing
        // Rises each time the shape is made anew: the same number means the very same shape.
        std::uint64_t version = 0;
    };
    const CachedShape& Shape() const {
        // Every pass asks every collider: the check that nothing changed stays inline.
        const Cache& c = cache_;
        if (c.valid && c.fields == fieldsStamp_ && c.world == gameObject().transform().worldStamp())
            return c.shape;
        return Remake();
    }

    // Character controllers are solids whatever isTrigger says.
    bool IsTriggerVolume() const { return isTrigger_ && !alwaysSolid_; }
    // Rises on every change of the collider's own fields (same-bits writes keep it).
    std::uint64_t fieldsStamp() const { return fieldsStamp_; }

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
    explicit Collider(bool alwaysSolid) : alwaysSolid_(alwaysSolid) {}

    // Every write of a field the shape is made from comes through here.
    template <class F>
    void Assign(F& field, const F& value) {
        if constexpr (std::is_same_v<F, bool> || std::is_same_v<F, int>) {
            if (field == value) return;
        } else {
            if (SameBits(field, value)) return;
        }
        field = value;
        ++fieldsStamp_;
        if (world_) TellWorld();
    }

    template <class T>
    static void ReflectCenter(TypeBuilder<T>& t) {
        t.property(
            "center", [](const T& c) { return c.center(); },
            [](T& c, const Vec3& v) { c.SetCenter(v); });
    }
    template <class T>
    static void ReflectCollider(TypeBuilder<T>& t) {
        ReflectCenter(t);
        t.property(
            "isTrigger", [](const T& c) { return c.isTrigger(); },
            [](T& c, bool v) { c.SetIsTrigger(v); });
    }

  private:
    friend class ColliderGrid;
    friend class PhysicsWorld;
    friend class TriggerOverlapFinder;
    static constexpr std::uint32_t kNoSlot = 0xffffffffu;
    void OnWorldPoseChanged() override {
        if (world_) TellWorld();
    }
    void TellWorld();
    void Unregister();
    const CachedShape& Remake() const;
    std::uint64_t serial_ = 0;
    // Set while registered (and watching the transform).
    PhysicsWorld* world_ = nullptr;
    // Kept by the world's grid and trigger pass: where the grid files it, and whether a change
    // waits for the trigger pass.
    std::uint32_t gridSlot_ = kNoSlot;
    bool triggerPending_ = false;
    Vec3 center_{0.0f};
    bool isTrigger_ = false;
    const bool alwaysSolid_ = false;
    std::uint64_t fieldsStamp_ = 0;

    // What the cached shape was made from: the world stamp of the object's transform and the
    // stamp of the collider's own fields.
    struct Cache {
        bool valid = false;
        std::uint64_t world = 0;
        std::uint64_t fields = 0;
        CachedShape shape;
    };
    mutable Cache cache_;
};

// The world-space scale of one radius across the two axes other than `axis`.
float RadiusScale(const Vec3& scale, int axis);

}  // namespace vk
