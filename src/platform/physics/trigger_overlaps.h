#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/physics/collider.h"

namespace vk {

class GameObject;

// One trigger volume overlapping one solid of another object.
struct TriggerOverlap {
    std::uint64_t firstId = 0;  // the two objects' ids, the lower first
    std::uint64_t secondId = 0;
    GameObject* first = nullptr;
    GameObject* second = nullptr;
    std::uint64_t triggerSerial = 0;
    std::uint64_t otherSerial = 0;
    // Where the two colliders stood in the list they were found in: the next pass looks there
    // first.
    std::size_t triggerAt = 0;
    std::size_t otherAt = 0;
};

// Every overlap between trigger volumes and solids (character controllers included) of different
// objects, ordered by the object ids and then the collider serials. Two static objects never
// pair: neither moves, so nothing ever enters. The volumes are sorted along x, so each solid is
// tested only against the volumes whose span along x can reach it.
std::vector<TriggerOverlap> FindTriggerOverlaps(const std::vector<Collider*>& colliders);

// A trigger volume as the search sees it, sorted along x.
struct TriggerVolume {
    float minX;
    std::uint64_t serial;
    const Collider* collider;
    const Collider::CachedShape* shape;
    std::size_t at = 0;  // in the list of colliders
};

// The same answer frame after frame, remembering the last one: two colliders whose shapes have
// not changed since the last call (seats, serving zones, doors and walls that stay put) keep the
// answer they had and are never tested against each other again; only pairs with a collider
// that moved, changed or is new are tested.
class TriggerOverlapFinder {
  public:
    // `colliders` in registration order, as the physics world keeps them.
    const std::vector<TriggerOverlap>& Find(const std::vector<Collider*>& colliders);

  private:
    struct Seen {
        std::uint64_t serial;
        std::uint64_t version;
        bool trigger;
        bool isStatic;
    };
    std::vector<Seen> seen_;  // as of the last call, by serial
    std::vector<TriggerOverlap> overlaps_;
    std::vector<bool> moved_;  // this call's, by index in `colliders`
    // The volumes' serials in registration order as of the last sort, and that sort's order.
    std::vector<std::uint64_t> volumeSerials_;
    std::vector<std::size_t> order_;
    // Working lists, kept for their room.
    std::vector<Seen> now_;
    std::vector<const Collider::CachedShape*> shapes_;
    std::vector<TriggerVolume> volumes_, sorted_, onMovers_, changed_, changedOnMovers_;
    std::vector<TriggerOverlap> out_;
};

}  // namespace vk
