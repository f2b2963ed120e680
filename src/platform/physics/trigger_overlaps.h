#pragma once

#include <cstdint>
#include <vector>

namespace vk {

class Collider;
class GameObject;

// One trigger volume overlapping one solid of another object.
struct TriggerOverlap {
    std::uint64_t firstId = 0;  // the two objects' ids, the lower first
    std::uint64_t secondId = 0;
    GameObject* first = nullptr;
    GameObject* second = nullptr;
    std::uint64_t triggerSerial = 0;
    std::uint64_t otherSerial = 0;
};

// Every overlap between trigger volumes and solids (character controllers included) of different
// objects, ordered by the object ids and then the collider serials. Two static objects never
// pair: neither moves, so nothing ever enters. The volumes are sorted along x, so each solid is
// tested only against the volumes whose span along x can reach it.
std::vector<TriggerOverlap> FindTriggerOverlaps(const std::vector<Collider*>& colliders);

}  // namespace vk
