#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace vk {

// A private Xvfb for one window test. Xvfb picks a free display itself (-displayfd), so
// window tests running side by side never race for a number or share an auth file, and
// the test reads the client's own exit status rather than a wrapper's.
class XServer {
  public:
    XServer();  // a missing or failing Xvfb leaves display() empty and error() set
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const std::string& display() const { return display_; }  // ":N"
    const std::string& error() const { return error_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
    std::string error_;
};

// The program's path on PATH, or empty.
std::filesystem::path OnPath(const std::string& program);

}  // namespace vk
