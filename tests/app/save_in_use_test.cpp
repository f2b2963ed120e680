// The window program on a save another game holds: it says so in the window and exits 1
// without loading the bank.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/store/save_lock.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/x_server.h"

namespace vk {
namespace {

TEST(ClientWindow, RefusesASaveInUseWithAMessageAndExitOne) {
#ifndef VK_CLIENT_PATH
    GTEST_SKIP() << "this build has no window client";
#else
    const XServer x;
    if (x.display().empty()) GTEST_SKIP() << x.error() << ": no window test";
    TempDir dir;
    const std::filesystem::path save = dir / "save.sqlite3";
    const SaveLock held = SaveLock::Acquire(save);  // this test process is the other game
    const ProgramRun run =
        RunOnXServer(x, {VK_CLIENT_PATH, "--save", save.string(), "--frames", "3"});
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    const std::string said =
        "this save is in use by another game (pid " + std::to_string(getpid()) + ")";
    EXPECT_NE(run.err.find(said), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(save)) << "the save was not touched";
#endif
}

}  // namespace
}  // namespace vk
