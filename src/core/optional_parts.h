#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/core/value.h"

namespace vk {

class Component;
class Scene;

// Parts of the game that a build may not have yet (the terminal, the spawner, the fader...)
// are reached by kind name. Each lookup finds nothing, and does nothing, until the kind exists
// and has an instance in the scene; then it calls the real thing.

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

}  // namespace vk
