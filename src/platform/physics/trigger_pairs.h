#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/physics/trigger_overlaps.h"

namespace vk {

class Collider;
class ColliderGrid;
class Component;
class GameObject;
class Scene;

// The objects whose trigger volumes and solids overlap, and the enter and exit calls as that
// changes. A pair is two objects: however many of their colliders overlap, each side hears one
// enter when the first overlap begins and one exit when the last one ends. The enter goes to
// every enabled component of both objects; the exit goes to those of them that are still enabled,
// so no component hears an exit without its enter. An object being destroyed hears nothing more,
// while its partner still hears the exit. Calls go out in the order of the object ids, the lower
// id first, so the same frames give the same calls.
class TriggerPairs {
  public:
    explicit TriggerPairs(Scene& scene) : scene_(scene) {}
    TriggerPairs(const TriggerPairs&) = delete;
    TriggerPairs& operator=(const TriggerPairs&) = delete;

    // `registered` is the world's list, ordered by registration serial; it may change while the
    // calls run (a handler deactivating something), so it is read again before each call.
    // `grid` holds the same colliders.
    void Update(const std::vector<Collider*>& registered, ColliderGrid& grid);
    // Passed on to the overlap search: a registered collider changed, or left.
    void Changed(Collider& c) { finder_.Changed(c); }
    void Forget(Collider& c) { finder_.Forget(c); }
    // What overlapped at the last update.
    const std::vector<TriggerOverlap>& overlaps() const { return finder_.last(); }
    // Ends, with the exit calls, every pair that only the collider with `serial` kept alive.
    void Drop(std::uint64_t serial);

    std::size_t size() const { return pairs_.size(); }
    bool Touching(const GameObject& a, const GameObject& b) const;

  private:
    using Key = std::pair<std::uint64_t, std::uint64_t>;  // object ids, lower first
    struct Contact {
        std::uint64_t trigger;  // collider serials
        std::uint64_t other;
        auto operator<=>(const Contact&) const = default;
    };
    struct Pair {
        GameObject* first = nullptr;
        GameObject* second = nullptr;
        std::vector<Contact> contacts;
        std::vector<const Component*> heard;  // compared, never followed
    };

    void Enter(GameObject& target, GameObject& other, const Key& key);
    void Exit(const Pair& pair);
    void ExitSide(GameObject& target, GameObject& other, const Pair& pair);

    Scene& scene_;
    std::map<Key, Pair> pairs_;
    TriggerOverlapFinder finder_;
    std::uint64_t componentsSeen_ = 0;
};

}  // namespace vk
