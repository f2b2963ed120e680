#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/core/value.h"

namespace vk {

class Component;
class GameObject;
class Scene;

// Lookups the interaction points use for parts on one particular object (a door's Door, the
// ATM's kind) or parts a build may not have yet.

// The first component of `kind` on the object; nullptr when the kind or the object is missing.
Component* PartOn(GameObject* object, std::string_view kind);
// Calls `operation` on it; false when the kind, the component or the operation is missing.
bool CallOn(GameObject* object, std::string_view kind, const std::string& operation,
            std::initializer_list<Value> args = {});
// A bool or int field of the first `kind` part of the scene; `missing` when there is none.
bool ReadPartBool(Scene& scene, std::string_view kind, std::string_view field, bool missing);
int ReadPartInt(Scene& scene, std::string_view kind, std::string_view field, int missing);
// The object a GameObject or Component field of the first `kind` part holds, or nullptr.
GameObject* ReadPartObject(Scene& scene, std::string_view kind, std::string_view field);
// Tags an object when it is there.
void SetTag(GameObject* object, const char* tag);

}  // namespace vk
