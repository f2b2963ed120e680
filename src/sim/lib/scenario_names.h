#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/lib/scenario_script.h"

namespace vk {

// A path segment "Name" or "Name[N]": the name and, when written, the index.
struct ScenarioSegment {
    std::string_view name;
    std::optional<std::size_t> index;
    bool wellFormed = true;  // false for "Name[", "Name[x]", "[0]"
};
ScenarioSegment SplitScenarioIndex(std::string_view segment);

// Names a script uses that no registered kind has: a kind after ':', a field after a kind or in
// a FIELD path, an operation, a scene. Such a script is malformed whatever the scene holds; an
// object that is merely missing is not checked here. `scenes` are the scene names the game has.
std::optional<ScenarioParseError> CheckScenarioNames(const std::vector<ScenarioCommand>& commands,
                                                     const std::vector<std::string>& scenes);

}  // namespace vk
