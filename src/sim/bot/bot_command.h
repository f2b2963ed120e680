#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace vk {

// `vaultkeeper-sim bot [--days N] [--seed S] [--save PATH] [--report FILE.json]
// [--plot FILE.svg] [--invariants] [--quiet]`: a bot plays whole game days through the
// player's own controls. Exit 0 when it played every day, 1 when it stopped early (an
// invariant broke, it got stuck, the save failed), 2 for a usage error.
int RunBot(int argc, char** argv);
int RunBotCommand(const std::vector<std::string>& args, const std::filesystem::path& programPath,
                  std::ostream& out, std::ostream& err);

void PrintBotUsage(std::ostream& out);

}  // namespace vk
