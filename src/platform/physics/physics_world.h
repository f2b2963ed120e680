#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/scene.h"
#include "platform/physics/collider_grid.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/shapes.h"
#include "platform/physics/trigger_pairs.h"

namespace vk {

class Collider;

// The scene's colliders and the queries against them. Colliders register while they are enabled
// on active objects, so nothing else is ever hit. Queries see every registered collider's shape as
// it is at that moment; a grid picks the ones near enough to test, which are then tested in
// registration order, so the answers are those of testing every collider. Ties in distance go to
// the collider registered first.
//
// A ray that starts inside a collider does not hit that collider: it finds what lies beyond.
class PhysicsWorld : public SceneSystem {
  public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The nearest hit; `direction` need not be unit length (a zero or broken one hits nothing).
    std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction,
                                      float maxDistance = kInfiniteDistance,
                                      int layerMask = kAllLayers,
                                      QueryTriggers q = QueryTriggers::Collide) const;
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfiniteDistance,
                                      int layerMask = kAllLayers,
                                      QueryTriggers q = QueryTriggers::Collide) const;
    // Every hit, nearest first.
    std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction,
                                       float maxDistance = kInfiniteDistance,
                                       int layerMask = kAllLayers,
                                       QueryTriggers q = QueryTriggers::Collide) const;
    // The first hit of RaycastAll that `accept` takes (the nearest it takes; of those at the
    // same distance, the one registered first), without gathering and sorting every hit.
    std::optional<RaycastHit> RaycastFirst(
        Vec3 origin, Vec3 direction, float maxDistance, int layerMask, QueryTriggers q,
        const std::function<bool(const RaycastHit&)>& accept) const;
    // The first hit on the way from `from` to `to`.
    std::optional<RaycastHit> Linecast(Vec3 from, Vec3 to, int layerMask = kAllLayers,
                                       QueryTriggers q = QueryTriggers::Collide) const;
    // The colliders that share a point with the sphere, in registration order.
    std::vector<Collider*> OverlapSphere(Vec3 center, float radius, int layerMask = kAllLayers,
                                         QueryTriggers q = QueryTriggers::Collide) const;

    // Test every collider instead of asking the grid (to check the grid against).
    void SetScanAll(bool all) { scanAll_ = all; }
    bool scanAll() const { return scanAll_; }
    std::size_t gridRebuilds() const { return grid_.rebuilds(); }

    // The enabled colliders of active objects, in registration order.
    const std::vector<Collider*>& colliders() const { return colliders_; }

    // A solid's shape taken for a character's move.
    struct Solid {
        Collider* collider = nullptr;
        WorldShape shape;
        Aabb bounds;
    };
    // The solids whose bounds meet `region`, leaving out `self` and everything below it (what a
    // character carries moves with it and must not block it).
    std::vector<Solid> SolidsNear(const Aabb& region, const GameObject& self) const;
    // The same into `out`, whose room the caller keeps from call to call.
    void SolidsNear(const Aabb& region, const GameObject& self, std::vector<Solid>& out) const;

    // Runs in the frame's trigger phase: the enter and exit calls for what began or stopped
    // overlapping since the last time.
    void UpdateTriggers();
    std::size_t triggerPairCount() const { return triggers_.size(); }
    // The trigger volumes and solids that overlapped at the last trigger phase.
    const std::vector<TriggerOverlap>& triggerOverlaps() const { return triggers_.overlaps(); }
    bool AreTouching(const GameObject& a, const GameObject& b) const {
        return triggers_.Touching(a, b);
    }

  private:
    friend class Collider;
    void Register(Collider& c);
    void Unregister(Collider& c);
    // A registered collider's shape may have changed (it moved or a field was written).
    void ColliderChanged(Collider& c);
    // The colliders a query has to test, in registration order.
    const std::vector<Collider*>& NearRay(const Ray& ray, float maxDistance) const;
    const std::vector<Collider*>& NearRegion(const Aabb& region) const;
    template <class F>
    void CastEach(const Ray& ray, float maxDistance, int layerMask, QueryTriggers q,
                  F&& onHit) const;

    Scene& scene_;
    std::size_t hook_ = 0;
    std::vector<Collider*> colliders_;  // ordered by serial
    std::uint64_t nextSerial_ = 1;
    TriggerPairs triggers_;
    mutable ColliderGrid grid_;
    mutable std::vector<Collider*> near_;
    bool scanAll_ = false;
};

}  // namespace vk
