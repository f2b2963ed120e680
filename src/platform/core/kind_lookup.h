#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/core/value.h"

namespace vk {

class Component;
class GameObject;
class Scene;

// Lookups by kind name. They are for names that come from data (content, UI bindings,
// scenarios, the inspector) and for parts a build does not have yet: each finds nothing, and
// does nothing, until the kind exists and has an instance in the scene. Code that knows a kind
// the build has calls it directly or hears it through an event.

// The first component of that kind in the scene, active or not; nullptr when none.
Component* FindPart(Scene& scene, std::string_view kind);
// Calls `operation` on it with `args`; false when the kind, the instance or the operation is
// missing.
bool CallPart(Scene& scene, std::string_view kind, const std::string& operation,
              std::initializer_list<Value> args = {});
// Calls a registered operation on a component found some other way; false when `c` is null or
// has no such operation with that many parameters.
bool CallOp(Component* c, const std::string& operation, std::initializer_list<Value> args = {});
// Reads or writes a registered field; a missing part reads as an empty Value.
Value ReadPart(Scene& scene, std::string_view kind, std::string_view field);
bool WritePart(Scene& scene, std::string_view kind, std::string_view field, const Value& value);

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
// Shows or hides that object; false when there is none.
bool ShowPartObject(Scene& scene, std::string_view kind, std::string_view field, bool shown);
// Enables or disables every `kind` component on the object and its children; the count found.
int SetKindEnabled(GameObject* object, std::string_view kind, bool on);

}  // namespace vk
