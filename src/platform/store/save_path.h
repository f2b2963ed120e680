#pragma once

#include <filesystem>

namespace vk {

// $XDG_DATA_HOME/vaultkeeper/save.sqlite3 when XDG_DATA_HOME is an absolute path, else
// $HOME/.local/share/vaultkeeper/save.sqlite3. Throws StoreError when no home can be found.
std::filesystem::path DefaultSavePath();

}  // namespace vk
