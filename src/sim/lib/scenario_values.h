#pragma once

#include <optional>
#include <string>

#include "platform/core/type_info.h"
#include "sim/lib/scenario_tokenizer.h"

namespace vk {

class Scene;

// Numbers compare equal within this in expectations.
constexpr double kScenarioTolerance = 1e-4;

// A script token as a value of the kind a field or operation parameter holds: ints, floats,
// true/false, strings, enum names or numbers, "x,y,z" vectors, objects and components by
// OBJECT token, and null for references.
std::optional<Value> ScenarioTokenToValue(const TypeDesc& type, const ScenarioToken& token,
                                          Scene& scene, std::string& error);

// Whether `got` (a value of `type`) is what the script expects. When it is not, `why` may say
// more than the two values do (an expected name that names nothing, say).
bool ScenarioValueMatches(const TypeDesc& type, const Value& got, const ScenarioToken& expected,
                          Scene& scene, std::string& why);

// A value as a failure message shows it: enums by name, strings in quotes.
std::string DescribeScenarioValue(const TypeDesc& type, const Value& value);

}  // namespace vk
