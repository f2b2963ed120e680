#pragma once

#include <cstddef>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace vk {

class Component;

// How a component kind claims its class-wide reference.
enum class InstancePolicy {
    FirstStays,     // the first one created stays registered
    LastWins,       // each new one replaces the previous
    DestroySecond,  // a second copy destroys its own object
};

// Class-wide references (GameManager.instance and the like), kept per scene so a new scene
// starts clean.
class InstanceRegistry {
  public:
    InstanceRegistry() = default;
    // The lookups below remember where each slot lives.
    InstanceRegistry(const InstanceRegistry&) = delete;
    InstanceRegistry& operator=(const InstanceRegistry&) = delete;

    // Returns true when `c` is the registered instance afterwards.
    bool Claim(std::type_index type, Component* c, InstancePolicy policy, bool* destroySelf);
    Component* Find(std::type_index type) const;
    // The same by T's own number (TypeSlot<T>()), which indexes the remembered slots directly:
    // asked every frame, it never hashes a type's name again.
    Component* Find(std::size_t typeSlot, const std::type_info& type) const {
        if (typeSlot < bySlot_.size() && bySlot_[typeSlot]) return *bySlot_[typeSlot];
        return Remember(typeSlot, type);
    }
    void Release(Component* c);

  private:
    Component* Remember(std::size_t typeSlot, const std::type_info& type) const;
    // A slot, once made, is never erased (a released one holds nullptr), so its address lasts.
    mutable std::unordered_map<std::type_index, Component*> slots_;
    mutable std::vector<Component* const*> bySlot_;
};

}  // namespace vk
