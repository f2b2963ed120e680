#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vk {

// The files SQLite may keep beside a database, which belong with it.
std::vector<std::string> SaveFileSiblingSuffixes();

// Moves `file` and its siblings to `<name>.damaged-YYYYMMDD-HHMMSS` (with "-N" added when that
// name is taken) and returns the new path of the main file. Never replaces an existing file.
// Throws StoreError when the move fails; whatever had been moved is moved back.
std::filesystem::path SetAsideDamagedFile(const std::filesystem::path& file);

}  // namespace vk
