#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/physics/collider.h"

namespace vk {

class ColliderGrid;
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

    // The same answer, looking only at the colliders the world named through Changed and Forget
    // since the last call: what moved or changed is tested again, every other pair keeps its
    // answer. `grid` holds the same colliders and finds the solids near a volume that changed.
    // Falls back to Find (which checks every collider) on the first call and after any object's
    // static mark changed.
    const std::vector<TriggerOverlap>& FindChanged(const std::vector<Collider*>& colliders,
                                                   ColliderGrid& grid);
    // Whether the last FindChanged gave the very pairs of the call before it (the same objects
    // and colliders, in the same order).
    bool sameAsBefore() const { return sameAsBefore_; }
    // The answer of the last call.
    const std::vector<TriggerOverlap>& last() const { return overlaps_; }
    // A registered collider's shape may have changed, or it was just registered.
    void Changed(Collider& c);
    // A collider is no longer registered.
    void Forget(Collider& c);

  private:
    void TakeVolumes(const std::vector<Collider*>& colliders);
    void MarkChanged(std::uint64_t serial);
    void ClearChanges();
    // Marks (or unmarks) the serials of live_, so a changed collider is known to be one of
    // them without walking the list.
    void MarkLive(bool on);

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

    // What FindChanged keeps: the colliders named since the last call, the serials of those that
    // left, every registered trigger volume sorted along x (and those not on static objects),
    // and the static marks' change count it was built under.
    std::vector<Collider*> named_;
    std::vector<std::uint64_t> gone_;
    // Both of the above, marked by serial for a lookup without a search (one byte for each
    // serial the world has handed out so far), and the serials marked.
    std::vector<std::uint8_t> changedMarks_;
    std::vector<std::uint64_t> changedSerials_;
    std::vector<TriggerVolume> live_, liveOnMovers_;
    std::vector<std::uint8_t> liveMarks_;  // by serial: in live_
    float liveWidest_ = 0.0f;
    bool liveValid_ = false;
    std::uint64_t staticChanges_ = 0;
    std::vector<Collider*> near_;
    std::vector<std::size_t> dropped_;  // places in the last answer of pairs with a changed side
    std::vector<TriggerOverlap> merged_;
    bool sameAsBefore_ = false;
};

}  // namespace vk
