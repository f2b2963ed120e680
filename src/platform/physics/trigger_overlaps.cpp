#include "platform/physics/trigger_overlaps.h"

#include <algorithm>
#include <tuple>

#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/overlap_tests.h"

namespace vk {
namespace {

struct Volume {
    float minX;
    std::uint64_t serial;
    const Collider* collider;
    const Collider::CachedShape* shape;
};

}  // namespace

std::vector<TriggerOverlap> FindTriggerOverlaps(const std::vector<Collider*>& colliders) {
    std::vector<Volume> volumes;  // every trigger volume
    std::vector<Volume> moving;   // those not on static objects
    float widest = 0.0f;
    for (const Collider* c : colliders) {
        if (!c->IsTriggerVolume()) continue;
        const Collider::CachedShape& s = c->Shape();
        if (!s.finite) continue;
        const Volume v{s.bounds.min.x, c->registrationSerial(), c, &s};
        volumes.push_back(v);
        if (!c->gameObject().isStatic) moving.push_back(v);
        widest = std::max(widest, s.bounds.max.x - s.bounds.min.x);
    }
    std::vector<TriggerOverlap> out;
    if (volumes.empty()) return out;
    auto byX = [](const Volume& a, const Volume& b) {
        return std::tie(a.minX, a.serial) < std::tie(b.minX, b.serial);
    };
    std::sort(volumes.begin(), volumes.end(), byX);
    std::sort(moving.begin(), moving.end(), byX);
    for (Collider* solid : colliders) {
        if (solid->IsTriggerVolume()) continue;
        GameObject& so = solid->gameObject();
        // A static solid can only meet a volume that moves.
        const std::vector<Volume>& candidates = so.isStatic ? moving : volumes;
        if (candidates.empty()) continue;
        const Collider::CachedShape& s = solid->Shape();
        if (!s.finite) continue;
        // Only volumes starting within `widest` before the solid can reach it.
        auto it = std::lower_bound(candidates.begin(), candidates.end(), s.bounds.min.x - widest,
                                   [](const Volume& v, float x) { return v.minX < x; });
        for (; it != candidates.end() && it->minX <= s.bounds.max.x; ++it) {
            GameObject& to = it->collider->gameObject();
            if (&to == &so) continue;
            if (!it->shape->bounds.Overlaps(s.bounds) || !ShapesOverlap(it->shape->shape, s.shape))
                continue;
            const bool triggerFirst = to.id() < so.id();
            TriggerOverlap o;
            o.first = triggerFirst ? &to : &so;
            o.second = triggerFirst ? &so : &to;
            o.firstId = o.first->id();
            o.secondId = o.second->id();
            o.triggerSerial = it->serial;
            o.otherSerial = solid->registrationSerial();
            out.push_back(o);
        }
    }
    std::sort(out.begin(), out.end(), [](const TriggerOverlap& a, const TriggerOverlap& b) {
        return std::tie(a.firstId, a.secondId, a.triggerSerial, a.otherSerial) <
               std::tie(b.firstId, b.secondId, b.triggerSerial, b.otherSerial);
    });
    return out;
}

}  // namespace vk
