// Two games on one save: the second is refused while the first runs, and a first game killed
// with SIGKILL leaves nothing that blocks the next start.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/save_lock.h"
#include "platform/store/store_error.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

// Sets separate processes against one save to check the lock that guards it. StartLongGame spawns
// a game, WaitUntilLocked polls the lock file until that child's pid is in it, and only then are
// other commands run and expected to fail with the InUse text. The child must be killed and reaped
// before the next run can be expected to succeed. The second test takes the lock inside the test
// process, where it lasts as long as the SaveLock object that owns it.
extern char** environ;

namespace vk {
namespace {

std::string InUse(pid_t pid) {
    return "this save is in use by another game (pid " + std::to_string(pid) + ")";
}

// A game running on `save` until it is killed; its output is dropped.
pid_t StartLongGame(const std::string& save) {
    // The program is given by path, as posix_spawn does not search PATH.
    std::vector<std::string> argv = {VK_SIM_PATH, "run",       "--save",  save,
                                     "--quiet",   "--seconds", "10000000"};
    std::vector<std::string> envStrings;
    // The envp passed to posix_spawn replaces the child's whole environment, so the current one is
    // copied before the content path is added.
    for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);
    envStrings.push_back("VAULTKEEPER_CONTENT=" + std::string(VK_SOURCE_DIR) + "/content");
    // These arrays point into the strings of argv and envStrings, so neither vector may change
    // from here until the spawn, and each array must end in a null pointer.
    std::vector<char*> args, envp;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    for (auto& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // Errors come back as the return value. On success the caller owns the child and has to wait
    // for it; 0 means none was started.
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : 0;
}

// Waits (up to a minute) until the game has the lock: its pid is in the lock file.
bool WaitUntilLocked(const std::filesystem::path& save, pid_t pid) {
    const std::string want = std::to_string(pid);
    // 6000 turns of 10 ms make the minute.
    for (int i = 0; i < 6000; ++i) {
        // Opened afresh each turn to see the current content; a file that is not there yet just
        // fails the read.
        std::ifstream in(SaveLockPath(save));
        std::string held;
        if (in >> held && held == want) return true;
        int status = 0;
        // WNOHANG gives 0 while the child runs. A match here has also reaped it, so the pid must
        // not be used again.
        if (waitpid(pid, &status, WNOHANG) == pid) return false;  // it ended instead
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(SaveLock, ASecondGameOnTheSaveIsRefusedAndAKilledOneBlocksNothing) {
    TempDir dir;
    const std::string save = (dir / "save.sqlite3").string();
    // Shows that the save can be played while nobody holds it, so the refusals below come from the
    // lock.
    ASSERT_EQ(RunSimProgram({"run", "--save", save, "--seconds", "1", "--quiet"}).exitCode, 0);

    const pid_t first = StartLongGame(save);
    ASSERT_GT(first, 0);
    // Without this wait a second command could take the lock before the child does.
    ASSERT_TRUE(WaitUntilLocked(save, first));

    const std::vector<std::vector<std::string>> second = {
        {"run", "--save", save, "--seconds", "0"},
        {"scenario", (std::string(VK_SOURCE_DIR) + "/tests/scenarios/main_scene_runs.vks"),
         "--save", save},
        {"bot", "--save", save, "--days", "1"},
        {"save", "set", save, "DayCount", "int", "1"},
        {"save", "clear", save},
    };
    for (const auto& args : second) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        const ProgramRun run = RunSimProgram(args);
        EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
        EXPECT_TRUE(Contains(run.err, InUse(first))) << run.err;
        // The first newline must be the last character. Empty output would pass too, as both sides
        // would be npos, so the check above is what demands text.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    }

    // SIGKILL cannot be caught, so the game gets no chance to clean up.
    ASSERT_EQ(kill(first, SIGKILL), 0);
    int status = 0;
    // Until it is reaped the first game may still be ending and holding the lock.
    ASSERT_EQ(waitpid(first, &status, 0), first);
    ASSERT_TRUE(WIFSIGNALED(status));
    const ProgramRun after = RunSimProgram({"run", "--save", save, "--seconds", "1", "--quiet"});
    EXPECT_EQ(after.exitCode, 0) << after.err;
    EXPECT_FALSE(std::filesystem::exists(SaveLockPath(save))) << "a normal exit tidies up";
}

TEST(SaveLock, HeldByThisProcessTheSameWayAndFreedWhenReleased) {
    TempDir dir;
    // Nothing here creates sub, so Acquire has to cope with a folder that does not exist yet.
    const std::filesystem::path save = dir / "sub" / "save.sqlite3";
    {
        SaveLock held = SaveLock::Acquire(save);
        EXPECT_TRUE(std::filesystem::exists(SaveLockPath(save)));
        try {
            SaveLock again = SaveLock::Acquire(save);
            ADD_FAILURE() << "locked twice";
        } catch (const StoreError& e) {
            EXPECT_TRUE(Contains(e.what(), InUse(getpid()))) << e.what();
            EXPECT_TRUE(Contains(e.what(), save.string())) << e.what();
        }
        // Ownership passes to moved, so the emptied held must not free the lock when the block
        // ends.
        SaveLock moved = std::move(held);
        EXPECT_THROW(SaveLock::Acquire(save), StoreError) << "a moved lock is still held";
    }
    EXPECT_FALSE(std::filesystem::exists(SaveLockPath(save)));
    // A lock file left by a killed game is taken over.
    std::ofstream(SaveLockPath(save)) << "999999\n";
    // The leftover file alone must not block, and its pid has to be replaced by this process's.
    SaveLock taken = SaveLock::Acquire(save);
    std::ifstream in(SaveLockPath(save));
    std::string pid;
    in >> pid;
    EXPECT_EQ(pid, std::to_string(getpid()));
}

}  // namespace
}  // namespace vk
