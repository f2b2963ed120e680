#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vk {

// `vaultkeeper-sim save ...`: inspect and edit a save file. `args` are the words after "save".
// Returns 0 on success, 1 when the operation failed, 2 for a usage error.
int RunSaveTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace vk
