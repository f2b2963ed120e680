#pragma once

#include <cstdint>
#include <string>

#include "platform/core/binding.h"

namespace vk {

class Scene;
struct OpInfo;

// A scene binding that a widget keeps for the whole scene. Its target may be destroyed
// meanwhile and freed at the end of that frame, so before each call the target is looked up
// again by object id (and the component among that object's live ones) instead of trusting
// the stored pointers.
class WidgetBinding {
  public:
    explicit WidgetBinding(Binding binding);

    // Calls the target with the binding's own arguments, or with `args` when given; logs a
    // warning and returns false when the target is gone.
    bool Invoke(Scene& scene, Log& log, const ValueList* args = nullptr) const;
    // The bound operation when the target is a live component, else nullptr.
    const OpInfo* TargetOp(Scene& scene) const;
    const Binding& binding() const { return binding_; }

  private:
    Component* LiveComponent(GameObject& object) const;

    Binding binding_;
    std::uint64_t objectId_ = 0;
    std::string componentKind_;
};

}  // namespace vk
