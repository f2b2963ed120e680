/*
 * Keeps the registered colliders ordered by serial and answers ray, sphere and region queries
 * against them. A query first checks its input, then takes candidates from the grid (or the whole
 * list when scanAll_ is set), drops them by the cheaper tests and runs the exact shape test last.
 * Ray queries share CastEach and differ only in the small collector they hand it. Registration,
 * removal and shape changes are passed on to both the grid and the trigger pairs, which have to
 * stay in step with the list.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/collider.h"
#include "platform/physics/overlap_tests.h"
#include "platform/physics/ray_tests.h"

namespace vk {

bool LayerInMask(int layer, int layerMask) {
    // Shifting by a negative count or by 32 and more is undefined, so such layers are refused
    // first. For the rest, mask 4 and layer 2 give 4 >> 2 = 1, a match.
    if (layer < 0 || layer > 31) return false;
    return (static_cast<unsigned>(layerMask) >> static_cast<unsigned>(layer)) & 1u;
}

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), triggers_(scene) {
    hook_ = scene_.AddPhaseHook(FramePhase::Triggers, [this] { UpdateTriggers(); });
}

// The hook's lambda holds `this`, so it must go before the world does. Colliders may live on; they
// are left with serial 0 and no world pointer, the same state as one that was never registered.
PhysicsWorld::~PhysicsWorld() {
    scene_.RemovePhaseHook(hook_);
    for (Collider* c : colliders_) {
        c->serial_ = 0;
        c->world_ = nullptr;
        c->transform().RemoveWatcher(*c);
    }
}

void PhysicsWorld::Register(Collider& c) {
    // Serial 0 means not registered, which makes a second call do nothing. Serials only grow, so
    // appending keeps colliders_ sorted, and Unregister depends on that for its binary search.
    if (c.serial_ != 0) return;
    c.serial_ = nextSerial_++;
    c.world_ = this;
    c.transform().AddWatcher(c);
    colliders_.push_back(&c);
    grid_.Add(c);
    triggers_.Changed(c);
}

void PhysicsWorld::ColliderChanged(Collider& c) {
    grid_.Changed(c);
    triggers_.Changed(c);
}

void PhysicsWorld::Unregister(Collider& c) {
    // Saved now because the field is cleared before Drop needs it. The field itself must keep its
    // value until the search below is done, since the search compares the serials stored in the
    // colliders.
    const std::uint64_t serial = c.serial_;
    if (serial == 0) return;
    auto it = std::lower_bound(colliders_.begin(), colliders_.end(), serial,
                               [](const Collider* x, std::uint64_t s) { return x->serial_ < s; });
    if (it != colliders_.end() && *it == &c) colliders_.erase(it);
    grid_.Remove(c);
    c.world_ = nullptr;
    c.transform().RemoveWatcher(c);
    triggers_.Forget(c);
    c.serial_ = 0;
    triggers_.Drop(serial);
}

void PhysicsWorld::UpdateTriggers() {
    triggers_.Update(colliders_, grid_);
}

namespace {

// A usable unit ray, or nothing for a zero, NaN or infinite input.
std::optional<Ray> MakeRay(const Vec3& origin, const Vec3& direction, float maxDistance) {
    // An infinite maxDistance is let through, as it is the default; only NaN and negative values
    // are refused.
    if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(maxDistance) ||
        maxDistance < 0.0f) {
        return std::nullopt;
    }
    const float len = glm::length(direction);
    // Written as a negated comparison so that NaN fails too. Huge components can overflow the
    // length to infinity, and dividing by that would leave a zero direction.
    if (!(len > 1e-12f) || !std::isfinite(len)) return std::nullopt;
    return Ray{origin, direction / len};
}

RaycastHit MakeHit(Collider* c, const Ray& ray, const ShapeHit& h) {
    return {c, &c->gameObject(), ray.GetPoint(h.distance), h.normal, h.distance};
}

}  // namespace

// The result is either the full list or near_, the one buffer NearRegion also uses, so it is good
// only until the next query.
const std::vector<Collider*>& PhysicsWorld::NearRay(const Ray& ray, float maxDistance) const {
    if (scanAll_) return colliders_;
    grid_.AlongRay(ray, maxDistance, near_);
    return near_;
}

const std::vector<Collider*>& PhysicsWorld::NearRegion(const Aabb& region) const {
    if (scanAll_) return colliders_;
    grid_.Within(region, near_);
    return near_;
}

// `onHit` supplies reach(), the farthest distance still of interest, and a call operator that
// takes each hit. It is passed by reference, so what it gathers stays in the caller's object.
template <class F>
void PhysicsWorld::CastEach(const Ray& ray, float maxDistance, int layerMask, QueryTriggers q,
                            F&& onHit) const {
    const Vec3 inv = InverseDirection(ray.direction);
    for (Collider* c : NearRay(ray, maxDistance)) {
        if (q == QueryTriggers::Ignore && c->IsTriggerVolume()) continue;
        if (!LayerInMask(c->gameObject().layer, layerMask)) continue;
        const Collider::CachedShape& shape = c->Shape();
        if (!shape.finite) continue;
        // Asked again for each collider: once a hit at 3 is held, a nearest search tests the
        // remaining shapes only up to 3, and most bounds beyond that fail early.
        const float reach = onHit.reach(maxDistance);
        if (!RayTouchesAabb(ray, inv, reach, shape.bounds)) continue;
        if (auto h = RaycastShape(ray, reach, shape.shape)) onHit(c, *h);
    }
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance, int layerMask,
                                                QueryTriggers q) const {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask, q);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                int layerMask, QueryTriggers q) const {
    const std::optional<Ray> ray = MakeRay(origin, direction, maxDistance);
    if (!ray) return std::nullopt;
    struct Nearest {
        std::optional<RaycastHit> best;
        const Ray* ray;
        // Only something strictly nearer can replace the best so far.
        float reach(float maxD) const { return best ? best->distance : maxD; }
        void operator()(Collider* c, const ShapeHit& h) {
            // The shape tests accept a hit exactly at reach, so a tie can arrive here; the strict
            // comparison leaves it with the collider registered first.
            if (!best || h.distance < best->distance) best = MakeHit(c, *ray, h);
        }
    } nearest{std::nullopt, &*ray};
    CastEach(*ray, maxDistance, layerMask, q, nearest);
    return nearest.best;
}

std::optional<RaycastHit> PhysicsWorld::RaycastFirst(
    Vec3 origin, Vec3 direction, float maxDistance, int layerMask, QueryTriggers q,
    const std::function<bool(const RaycastHit&)>& accept) const {
    const std::optional<Ray> ray = MakeRay(origin, direction, maxDistance);
    if (!ray) return std::nullopt;
    struct NearestTaken {
        std::optional<RaycastHit> best;
        const Ray* ray;
        const std::function<bool(const RaycastHit&)>* accept;
        float reach(float maxD) const { return best ? best->distance : maxD; }
        void operator()(Collider* c, const ShapeHit& h) {
            // Visited in registration order: one at the same distance came later.
            if (best && !(h.distance < best->distance)) return;
            RaycastHit hit = MakeHit(c, *ray, h);
            // `accept` is asked only about hits that would win, but not only about the final one:
            // hits at 5 and then 3 are both offered. A refused hit leaves best and the reach
            // alone, so what lies behind it can still be found.
            if ((*accept)(hit)) best = hit;
        }
    } nearest{std::nullopt, &*ray, &accept};
    CastEach(*ray, maxDistance, layerMask, q, nearest);
    return nearest.best;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                 int layerMask, QueryTriggers q) const {
    const std::optional<Ray> ray = MakeRay(origin, direction, maxDistance);
    if (!ray) return {};
    struct All {
        std::vector<RaycastHit> hits;
        const Ray* ray;
        float reach(float maxD) const { return maxD; }
        void operator()(Collider* c, const ShapeHit& h) { hits.push_back(MakeHit(c, *ray, h)); }
    } all{{}, &*ray};
    CastEach(*ray, maxDistance, layerMask, q, all);
    // Stable: equal distances keep registration order.
    std::stable_sort(
        all.hits.begin(), all.hits.end(),
        [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    // A member of a local is not moved on return by itself; without the move the hits would be
    // copied.
    return std::move(all.hits);
}

std::optional<RaycastHit> PhysicsWorld::Linecast(Vec3 from, Vec3 to, int layerMask,
                                                 QueryTriggers q) const {
    const Vec3 d = to - from;
    const float len = glm::length(d);
    // Equal end points, or a NaN in either, give no hit. The direction goes on unscaled because
    // Raycast normalizes it, while `len` limits the ray to the segment.
    if (!(len > 0.0f)) return std::nullopt;
    return Raycast(from, d, len, layerMask, q);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, int layerMask,
                                                   QueryTriggers q) const {
    std::vector<Collider*> out;
    // Radius 0 is allowed and tests a single point.
    if (!IsFinite(center) || !std::isfinite(radius) || radius < 0.0f) return out;
    const WorldShape probe = WorldShape::Of(SphereShape{center, radius});
    const Aabb probeBounds = BoundsOf(probe);
    for (Collider* c : NearRegion(probeBounds)) {
        if (q == QueryTriggers::Ignore && c->IsTriggerVolume()) continue;
        if (!LayerInMask(c->gameObject().layer, layerMask)) continue;
        const Collider::CachedShape& shape = c->Shape();
        if (!shape.finite || !shape.bounds.Overlaps(probeBounds)) continue;
        if (ShapesOverlap(probe, shape.shape)) out.push_back(c);
    }
    return out;
}

std::vector<PhysicsWorld::Solid> PhysicsWorld::SolidsNear(const Aabb& region,
                                                          const GameObject& self) const {
    std::vector<Solid> out;
    SolidsNear(region, self, out);
    return out;
}

void PhysicsWorld::SolidsNear(const Aabb& region, const GameObject& self,
                              std::vector<Solid>& out) const {
    // Clearing drops the last call's solids but keeps the vector's capacity, so a caller that
    // reuses it seldom allocates.
    out.clear();
    for (Collider* c : NearRegion(region)) {
        if (c->IsTriggerVolume()) continue;
        const Collider::CachedShape& shape = c->Shape();
        // The hierarchy walk only for what is near.
        if (!shape.finite || !shape.bounds.Overlaps(region)) continue;
        if (c->transform().IsChildOf(self.transform())) continue;
        out.push_back({c, shape.shape, shape.bounds});
    }
}

}  // namespace vk
