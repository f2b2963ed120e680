#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"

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

// Runs a window program (argv[0] is its path) on this server with the repository's content.
// Under the sanitizers the address and undefined-behaviour checks stay on but not the leak
// check: Mesa unloads its driver before the report, so what the driver keeps for the process's
// life shows up as leaks from an unknown module that no suppression can name.
ProgramRun RunOnXServer(const XServer& x, const std::vector<std::string>& argv);

// The program's path on PATH, or empty.
std::filesystem::path OnPath(const std::string& program);

}  // namespace vk
