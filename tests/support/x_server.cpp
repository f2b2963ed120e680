/*
 * Starts a private Xvfb, learns its display number through a pipe and runs window programs against
 * it. The constructor finds the binary, spawns it and waits for the number, and the destructor
 * ends the process. Failures are kept as text instead of thrown, so a caller checks display()
 * before handing the server to RunOnXServer.
 */
#include "support/x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

extern char** environ;

namespace vk {

std::filesystem::path OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    std::string dir;
    std::error_code ec;
    while (std::getline(dirs, dir, ':')) {
        const std::filesystem::path p = std::filesystem::path(dir) / program;
        // Empty PATH entries are skipped, and the error_code overload makes a directory that
        // cannot be examined count as no match.
        if (!dir.empty() && std::filesystem::exists(p, ec)) return p;
    }
    return {};
}

ProgramRun RunOnXServer(const XServer& x, const std::vector<std::string>& argv) {
    const std::string source = VK_SOURCE_DIR;
    return RunProgram(argv, {{"DISPLAY", x.display()},
                             {"VAULTKEEPER_CONTENT", source + "/content"},
                             {"ASAN_OPTIONS", "detect_leaks=0"}});
}

XServer::XServer() {
    const std::filesystem::path xvfb = OnPath("Xvfb");
    if (xvfb.empty()) {
        error_ = "Xvfb is not installed (./vk setup installs xvfb)";
        return;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        error_ = std::string("pipe: ") + std::strerror(errno);
        return;
    }
    // The child inherits the pipe's write end under the same descriptor number, so that number can
    // be passed as an argument.
    const std::string fd = std::to_string(fds[1]);
    std::vector<std::string> argv = {xvfb.string(), "-displayfd",  fd,          "-screen",
                                     "0",           "1280x720x24", "-nolisten", "tcp"};
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its copy of the write end, or read would never see end of file if Xvfb
    // exits early.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        // The destructor signals any positive pid, so a failed spawn must not leave one here.
        pid_ = -1;
        error_ = std::string("cannot start Xvfb: ") + std::strerror(rc);
        return;
    }
    // Xvfb writes the display number and a newline once it accepts connections.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // The number may arrive in pieces, so reading continues until the newline. The 20-second limit
    // applies to each poll, not to the whole wait.
    while (number.find('\n') == std::string::npos && poll(&p, 1, 20000) > 0) {
        char buf[16];
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        number.append(buf, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) {
        error_ = "Xvfb did not report a display";
        // pid_ stays set here, so the destructor still stops an Xvfb that never reported.
        return;
    }
    // Reading "99" and a newline gives ":99".
    display_ = ":" + number.substr(0, number.find('\n'));
}

XServer::~XServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    // Waiting after the signal reaps the child, so no zombie is left behind.
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace vk
