#include "platform/store/save_path.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/store/store_error.h"

namespace vk {
namespace fs = std::filesystem;

namespace {

fs::path HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // Services and some containers start without HOME; the password database still knows it.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    throw StoreError("cannot choose a save file location: neither XDG_DATA_HOME nor HOME is set");
}

}  // namespace

fs::path DefaultSavePath() {
    fs::path data_home;
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME");
        xdg && *xdg && fs::path(xdg).is_absolute()) {
        data_home = xdg;
    } else {
        data_home = HomeDirectory() / ".local" / "share";
    }
    return data_home / "vaultkeeper" / "save.sqlite3";
}

}  // namespace vk
