/*
 * Starts a child program with redirected output, waits for it to end and returns its exit code and
 * text. RunSimProgram only builds arguments and environment, then goes through RunProgram. Output
 * travels through files in a temporary directory that lives until the function returns or throws,
 * so both are read before it goes.
 */
#include "support/run_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "support/temp_dir.h"

extern char** environ;

namespace vk {

ProgramRun RunProgram(const std::vector<std::string>& argv,
                      const std::map<std::string, std::string>& env) {
    TempDir dir;
    const std::string outPath = (dir / "stdout").string();
    const std::string errPath = (dir / "stderr").string();

    std::vector<std::string> envStrings;
    // Inherited variables that env also names are left out, so the child sees one value for each
    // overridden name.
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (!env.count(name)) envStrings.push_back(entry);
    }
    for (const auto& [name, value] : env) envStrings.push_back(name + "=" + value);

    std::vector<char*> args, envp;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // Pointers are taken only after envStrings is complete, because growing the vector could move
    // its strings.
    for (auto& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so argv[0] must be a usable path.
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(rc));

    int status = 0;
    // A signal can interrupt the wait while the child still runs, so EINTR just waits again.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            throw std::runtime_error("waitpid failed: " + std::string(std::strerror(errno)));
    }
    ProgramRun run;
    // An exit with 3 gives 3, while death by SIGKILL (9) gives 137.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = ReadTextFile(outPath);
    run.err = ReadTextFile(errPath);
    return run;
}

ProgramRun RunSimProgram(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {VK_SIM_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv, {{"VAULTKEEPER_CONTENT", std::string(VK_SOURCE_DIR) + "/content"}});
}

}  // namespace vk
