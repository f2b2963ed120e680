#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace vk {

// `vaultkeeper-sim COMMAND ...`: run, scenario, save. Returns the exit code: 0 success, 1 a
// failure (a failed expectation, an unusable save), 2 a usage error or malformed script.
int RunSim(int argc, char** argv);

// The same with the words after the program name; `programPath` locates the content folder.
int RunSimCommand(const std::vector<std::string>& args, const std::filesystem::path& programPath,
                  std::ostream& out, std::ostream& err);

}  // namespace vk
