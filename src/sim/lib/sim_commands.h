#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace vk {

// The commands behind `vaultkeeper-sim`; `args` are the words after the command's name.
int RunGameCommand(const std::vector<std::string>& args, const std::filesystem::path& programPath,
                   std::ostream& out, std::ostream& err);
int RunScenarioCommand(const std::vector<std::string>& args,
                       const std::filesystem::path& programPath, std::ostream& out,
                       std::ostream& err);

void PrintSimUsage(std::ostream& out);

}  // namespace vk
