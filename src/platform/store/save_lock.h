#pragma once

#include <filesystem>

namespace vk {

// One game per save: an exclusive lock on "<save>.lock" held for as long as this lives, the file
// removed as it goes. The lock is the kernel's (flock), so a game that was killed holds nothing
// and the next start takes it at once (its file is left behind and reused); the file keeps the
// holder's pid only to name it in the refusal.
class SaveLock {
  public:
    // Takes the lock, creating the save's directory and the lock file as needed. Throws
    // StoreError, reading "this save is in use by another game (pid N): 'PATH'" when another
    // process holds it.
    static SaveLock Acquire(const std::filesystem::path& savePath);

    SaveLock(SaveLock&& other) noexcept;
    SaveLock& operator=(SaveLock&& other) noexcept;
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;
    ~SaveLock();

    // The lock file.
    const std::filesystem::path& path() const { return path_; }

  private:
    SaveLock(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}
    void Release();

    int fd_ = -1;
    std::filesystem::path path_;
};

// The lock file that belongs to a save.
std::filesystem::path SaveLockPath(const std::filesystem::path& savePath);

}  // namespace vk
