#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "platform/core/binding.h"
#include "platform/core/component_kinds.h"
#include "platform/core/routine.h"
#include "platform/core/type_info.h"

namespace vk {

class GameObject;
class Transform;
class Scene;
struct Services;
class Log;
class Random;
class Clock;

// Declares a component kind: its registered name and its type description.
#define VK_COMPONENT(T)                           \
  public:                                         \
    static constexpr const char* kTypeName = #T;  \
    const ::vk::TypeInfo& Type() const override { \
        return ::vk::TypeOf<T>();                 \
    }                                             \
                                                  \
  private:

template <class T>
const TypeInfo& TypeOf();

// A piece of behaviour attached to a scene object. The scene calls the lifecycle hooks in the
// frame order written down in scene.h.
class Component {
  public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual const TypeInfo& Type() const = 0;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Scene& scene() const;
    const Services& services() const;
    Log& log() const;
    Random& random() const;
    const Clock& clock() const;
    float deltaTime() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyed_; }

    template <class T>
    T* GetComponent() const;
    // False when this component cannot be a T: remembered per C++ type, so lookups by type
    // skip the others without a cast. True still needs the cast.
    template <class T>
    bool MayBe() const;
    // This component as a T, or nullptr. Once its C++ type is known to be a T (the answer
    // MayBe remembers), a component base needs no dynamic cast.
    template <class T>
    T* As();

    // Lifecycle.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The frame skips kinds that do not override these: the base versions, run once, say so.
    virtual void Update() { hasUpdate_ = false; }
    virtual void LateUpdate() { hasLateUpdate_ = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(GameObject& /*other*/) {}
    virtual void OnTriggerExit(GameObject& /*other*/) {}

    // Timed routines die with this component and stop when its object is deactivated.
    RoutineHandle StartCoroutine(Routine routine, std::string name = {});
    void StopCoroutine(RoutineHandle& handle);
    void StopCoroutine(const std::string& name);
    void StopAllCoroutines();

    // Delayed calls of a registered operation by name, or of a function. They keep running
    // while the object is inactive and die with the component.
    RoutineHandle Invoke(const std::string& operation, float delay);
    RoutineHandle Invoke(std::function<void()> fn, float delay, std::string name = {});
    RoutineHandle InvokeRepeating(const std::string& operation, float delay, float rate);
    void CancelInvoke();
    void CancelInvoke(const std::string& operation);
    bool IsInvoking(const std::string& operation) const;

    // Content wires scene bindings to a component's events ("onClick" of a button); a kind
    // with events overrides this and returns true for the events it has.
    virtual bool Bind(const std::string& /*event*/, Binding /*binding*/) { return false; }

    // Calls a registered operation of this component by name; false if there is none.
    bool CallOperation(const std::string& operation, std::span<const Value> args = {});

  protected:
    Component() = default;

  private:
    friend class GameObject;
    friend class Scene;
    // 1: a T, 2: not a T, 0: not known (a type the kind table has no room for).
    template <class T>
    std::int8_t KindAnswer() const;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool onEnabled_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool hasUpdate_ = true;
    bool hasLateUpdate_ = true;
    bool inUpdateList_ = false;
    bool inLateList_ = false;
    std::uint64_t order_ = 0;             // place among the scene's components
    mutable std::uint32_t kindSlot_ = 0;  // the number of its C++ type, 0 until asked
};

template <class T>
std::int8_t Component::KindAnswer() const {
    if constexpr (std::is_base_of_v<T, Component>) return 1;
    // While being made or taken apart the object is of a base type: the number is checked
    // against the type it is now, so nothing is learnt from a passing type under another's name.
    const std::type_info& type = typeid(*this);
    std::uint32_t slot = kindSlot_;
    if (slot == 0 || component_kinds::types[slot].load(std::memory_order_acquire) != &type) {
        slot = component_kinds::SlotOf(type);
        kindSlot_ = slot;
        if (slot == 0) return 0;
    }
    std::atomic<std::int8_t>& known = component_kinds::isA<T>[slot];
    const std::int8_t answer = known.load(std::memory_order_relaxed);
    if (answer != 0) return answer;
    const bool is = dynamic_cast<const T*>(this) != nullptr;
    known.store(is ? 1 : 2, std::memory_order_relaxed);
    return is ? 1 : 2;
}

template <class T>
bool Component::MayBe() const {
    return KindAnswer<T>() != 2;
}

template <class T>
T* Component::As() {
    const std::int8_t answer = KindAnswer<T>();
    if (answer == 2) return nullptr;
    // A component type has the one Component base: known to be a T, it is the T's.
    if constexpr (std::is_base_of_v<Component, T>) {
        if (answer == 1) return static_cast<T*>(this);
    }
    return dynamic_cast<T*>(this);
}

}  // namespace vk
