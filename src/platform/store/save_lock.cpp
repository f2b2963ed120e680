#include "platform/store/save_lock.h"
#include "platform/store/save_path.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "platform/store/store_error.h"

namespace vk {
namespace fs = std::filesystem;

namespace {

// The pid the holder wrote; empty when it has not written it yet.
std::string HolderPid(int fd) {
    char buffer[32] = {};
    const ssize_t n = pread(fd, buffer, sizeof buffer - 1, 0);
    std::string pid;
    for (ssize_t i = 0; i < n && buffer[i] >= '0' && buffer[i] <= '9'; ++i) pid += buffer[i];
    return pid;
}

void WritePid(int fd) {
    const std::string pid = std::to_string(getpid()) + "\n";
    // A pid that cannot be written only makes a refusal less precise.
    if (ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t n = pwrite(fd, pid.data(), pid.size(), 0);
    }
}

}  // namespace

fs::path SaveLockPath(const fs::path& savePath) {
    return savePath.string() + ".lock";
}

SaveLock SaveLock::Acquire(const fs::path& savePath) {
    if (savePath.empty()) throw StoreError("no save file path given");
    const fs::path lockPath = SaveLockPath(savePath);
    std::error_code ec;
    const fs::path dir = savePath.parent_path();
    if (!dir.empty()) fs::create_directories(dir, ec);
    if (ec)
        throw StoreError("cannot create save directory " + QuotedPath(dir) + ": " + ec.message());
    for (;;) {
        const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0) {
            const int err = errno;
            throw StoreError("cannot lock save file " + QuotedPath(savePath) + ": " +
                             QuotedPath(lockPath) + ": " + std::generic_category().message(err));
        }
        int rc;
        do {
            rc = flock(fd, LOCK_EX | LOCK_NB);
        } while (rc != 0 && errno == EINTR);
        if (rc != 0) {
            const int err = errno;
            const std::string pid = HolderPid(fd);
            close(fd);
            if (err == EWOULDBLOCK) {
                throw StoreError("this save is in use by another game (pid " +
                                 (pid.empty() ? std::string("unknown") : pid) +
                                 "): " + QuotedPath(savePath));
            }
            throw StoreError("cannot lock save file " + QuotedPath(savePath) + ": " +
                             std::generic_category().message(err));
        }
        // A holder removes the file as it lets go; a lock taken on the removed file guards
        // nothing, so take it again on the file that is there now.
        struct stat held {};
        struct stat named {};
        if (fstat(fd, &held) == 0 && stat(lockPath.c_str(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
            WritePid(fd);
            return SaveLock(fd, lockPath);
        }
        close(fd);
    }
}

SaveLock::SaveLock(SaveLock&& other) noexcept : fd_(other.fd_), path_(std::move(other.path_)) {
    other.fd_ = -1;
}

SaveLock& SaveLock::operator=(SaveLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = other.fd_;
        path_ = std::move(other.path_);
        other.fd_ = -1;
    }
    return *this;
}

SaveLock::~SaveLock() {
    Release();
}

void SaveLock::Release() {
    if (fd_ < 0) return;
    // Removed while still held, so whoever opens the old file next finds it gone (see Acquire).
    unlink(path_.c_str());
    close(fd_);
    fd_ = -1;
}

}  // namespace vk
