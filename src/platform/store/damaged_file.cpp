/*
 * Renames a damaged save and its SQLite side files to a new set of names, which frees the original
 * name. SetAsideDamagedFile looks for a timestamped name that AnyExists finds unused for the whole
 * set, then moves the main file first and the siblings after it. Each finished move is recorded,
 * so a sibling that fails to move has the earlier moves undone before the throw. MoveNoReplace
 * reports a taken name as EEXIST, and for the main file that sends the loop on to the next name.
 */
#include "platform/store/damaged_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <system_error>
#include <utility>

#include "platform/store/store_error.h"

namespace vk {
namespace fs = std::filesystem;

namespace {

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// 0 on success, else the errno value. EEXIST when `to` is taken.
int MoveNoReplace(const fs::path& from, const fs::path& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // These two values mean that the kernel or filesystem lacks the call or its flag; anything
    // else is a real failure.
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // The filesystem cannot rename without replacing: a hard link fails on an existing name.
    if (link(from.c_str(), to.c_str()) != 0) {
        // Without hard links only a plain rename is left, and that replaces its target, so the
        // name is checked first. A failed check counts as taken.
        if (errno != EPERM && errno != ENOTSUP) return errno;
        std::error_code ec;
        if (fs::exists(to, ec) || ec) return EEXIST;
        fs::rename(from, to, ec);
        return ec ? ec.value() : 0;
    }
    // Both names now refer to one file. If the old one cannot go, the new one is dropped, which
    // leaves the file where it was.
    if (unlink(from.c_str()) != 0) {
        int err = errno;
        unlink(to.c_str());
        return err;
    }
    return 0;
}

bool AnyExists(const fs::path& base) {
    std::error_code ec;
    if (fs::exists(base, ec) || ec) return true;
    for (const std::string& suffix : SaveFileSiblingSuffixes()) {
        if (fs::exists(base.string() + suffix, ec) || ec) return true;
    }
    return false;
}

}  // namespace

std::vector<std::string> SaveFileSiblingSuffixes() {
    return {"-wal", "-shm", "-journal"};
}

fs::path SetAsideDamagedFile(const fs::path& file) {
    const std::string stem = file.string() + ".damaged-" + Timestamp();
    // Attempt 0 tries the bare stem, attempt 1 adds "-1", and the last adds "-999".
    for (int attempt = 0; attempt < 1000; ++attempt) {
        fs::path aside =
            attempt == 0 ? fs::path(stem) : fs::path(stem + "-" + std::to_string(attempt));
        if (AnyExists(aside)) continue;

        int err = MoveNoReplace(file, aside);
        if (err == EEXIST) continue;
        if (err != 0) {
            throw StoreError("cannot move damaged save file '" + file.string() + "' aside to '" +
                             aside.string() + "': " + std::generic_category().message(err));
        }
        // The siblings follow the main file so a stale journal is never applied to a new save.
        std::vector<std::pair<fs::path, fs::path>> moved{{file, aside}};
        for (const std::string& suffix : SaveFileSiblingSuffixes()) {
            fs::path from = file.string() + suffix;
            fs::path to = aside.string() + suffix;
            std::error_code ec;
            if (!fs::exists(from, ec)) continue;
            err = MoveNoReplace(from, to);
            if (err != 0) {
                // Newest first, so the main file gets its name back last.
                for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
                    MoveNoReplace(it->second, it->first);
                }
                throw StoreError("cannot move damaged save file '" + from.string() +
                                 "' aside to '" + to.string() +
                                 "': " + std::generic_category().message(err));
            }
            moved.emplace_back(from, to);
        }
        return aside;
    }
    throw StoreError("cannot find a free name to move damaged save file '" + file.string() +
                     "' aside");
}

}  // namespace vk
