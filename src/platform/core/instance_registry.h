#pragma once

#include <typeindex>
#include <unordered_map>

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
    // Returns true when `c` is the registered instance afterwards.
    bool Claim(std::type_index type, Component* c, InstancePolicy policy, bool* destroySelf);
    Component* Find(std::type_index type) const;
    void Release(Component* c);

  private:
    std::unordered_map<std::type_index, Component*> slots_;
};

}  // namespace vk
