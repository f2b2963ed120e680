#pragma once

#include <string>
#include <vector>

namespace vk {

// The window program: plays the game, runs a script through the window, or measures frames.
int RunClient(const std::vector<std::string>& args, const std::string& programPath);

}  // namespace vk
