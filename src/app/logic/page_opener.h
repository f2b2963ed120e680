#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace vk {

class Log;

// Hands store pages to the desktop's opener: `xdg-open` started directly with the address as
// its one argument (never through a shell), and only for an address that passes the store
// page check. Without an opener on the PATH, one log line says so. Finished openers are
// reaped once a frame.
class PageOpener {
  public:
    static constexpr const char* kOpener = "xdg-open";

    // `path` is where the opener is looked for (a PATH value); empty means the PATH of the
    // environment.
    explicit PageOpener(Log& log, std::string path = {}) : log_(log), path_(std::move(path)) {}
    ~PageOpener();
    PageOpener(const PageOpener&) = delete;
    PageOpener& operator=(const PageOpener&) = delete;

    // True when an opener was started.
    bool Open(const std::string& address);
    void Reap();
    // Waits for every opener started (tests and the program's end).
    void WaitAll();
    std::size_t running() const { return running_.size(); }

    // The first executable `name` in an absolute folder of `path` (a PATH value), or "".
    static std::string FindOnPath(const std::string& name, const std::string& path);

  private:
    Log& log_;
    std::string path_;
    std::vector<pid_t> running_;
};

}  // namespace vk
