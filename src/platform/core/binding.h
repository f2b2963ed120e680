#pragma once

#include <string>

#include "platform/core/value.h"

namespace vk {

class GameObject;
class Component;
class Log;

// A call set up with the scene: "when this button is clicked, call Pause on the GameManager".
// With no component, the operation is one of the object's own ("SetActive").
struct Binding {
    GameObject* object = nullptr;
    Component* component = nullptr;
    std::string op;
    ValueList args;
};

// The operations every object offers to bindings, whatever its components.
bool IsObjectOperation(const std::string& op);

// Runs the binding; logs and returns false when its target or operation is missing. The
// pointers must still be live: widgets look their targets up again by id before calling this.
bool InvokeBinding(const Binding& binding, Log& log);

}  // namespace vk
