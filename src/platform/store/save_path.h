#pragma once

#include <filesystem>
#include <string>

namespace vk {

// $XDG_DATA_HOME/vaultkeeper/save.sqlite3 when XDG_DATA_HOME is an absolute path, else
// $HOME/.local/share/vaultkeeper/save.sqlite3. Throws StoreError when no home can be found.
std::filesystem::path DefaultSavePath();

// A path as messages show it: in single quotes.
inline std::string QuotedPath(const std::filesystem::path& path) {
    // Built piecewise: g++ 12 at -O3 warns falsely (-Wrestrict) on "'" + s + "'".
    std::string quoted(1, '\'');
    quoted += path.string();
    quoted += '\'';
    return quoted;
}

}  // namespace vk
