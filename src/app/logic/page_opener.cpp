/*
 * Finds a program on a PATH value, starts it with a checked address as its argument, and keeps the
 * child's process id until the child has been collected. Open adds an id to running_ after a
 * successful spawn. Reap removes those that have ended without blocking, while WaitAll blocks
 * until the listed children are gone and empties the list.
 */
#include "app/logic/page_opener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/store_page.h"
#include "platform/base/log.h"

extern char** environ;

namespace vk {

std::string PageOpener::FindOnPath(const std::string& name, const std::string& path) {
    std::size_t start = 0;
    // The bound is inclusive so that an empty last entry still gets its turn. For "/a:/b" the
    // entries start at 0 and 3, then start becomes 6 and the loop ends.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find(':', start), path.size());
        const std::string dir = path.substr(start, end - start);
        // An empty entry means the current folder; a page opener is never taken from there.
        if (!dir.empty() && dir.front() == '/') {
            const std::string candidate = dir + "/" + name;
            if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        start = end + 1;
    }
    return {};
}

PageOpener::~PageOpener() {
    // Openers hand the page to a browser and end; whatever is still running is left to init.
    Reap();
}

bool PageOpener::Open(const std::string& address) {
    if (!IsPageAddress(address)) {
        log_.Error("vaultkeeper: not a store page address: \"" + address + "\"");
        return false;
    }
    const char* pathEnv = std::getenv("PATH");
    const std::string opener =
        FindOnPath(kOpener, !path_.empty() ? path_ : (pathEnv ? pathEnv : ""));
    if (opener.empty()) {
        log_.Warning("vaultkeeper: no page opener (xdg-open) on this desktop; the page is " +
                     address);
        return false;
    }
    // The address is one argument: no shell ever sees it.
    std::string program = opener;
    std::string argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawn returns the error number itself, so the message is made from rc and not from
    // errno.
    const int rc = ::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        log_.Warning("vaultkeeper: the page opener could not start: " +
                     std::string(std::strerror(rc)));
        return false;
    }
    running_.push_back(pid);
    return true;
}

void PageOpener::WaitAll() {
    for (pid_t pid : running_) {
        int status = 0;
        // A signal can interrupt the wait, which is then repeated; another error, such as a child
        // already collected, ends it.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    running_.clear();
}

void PageOpener::Reap() {
    std::erase_if(running_, [](pid_t pid) {
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        // A result of 0 means the child still runs and its id stays; ECHILD means there is nothing
        // left to collect.
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

}  // namespace vk
