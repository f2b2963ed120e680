// A real full disk: a small tmpfs in a private mount namespace (root, or a user namespace).
// Starting on it says the disk is full and leaves nothing behind; a game whose writes fail says
// why even with --quiet.

#include <gtest/gtest.h>

#include <unistd.h>

#include <optional>
#include <sstream>
#include <string>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace vk {
namespace {

// Runs `script` as root of a mount namespace of its own, with $D a mount point and $SIM the
// simulator; nothing when this machine cannot make one.
std::optional<ProgramRun> InMountNamespace(const std::string& script) {
    const std::string unshare = geteuid() == 0 ? "-m" : "-rm";
    TempDir dir;
    const std::string prelude = "D='" + (dir / "disk").string() + "'; SIM='" + VK_SIM_PATH +
                                "'; mkdir -p \"$D\" || exit 99; "
                                "mount -t tmpfs -o size=64k tmpfs \"$D\" || exit 99; "
                                "umount \"$D\"; ";
    ProgramRun run = RunProgram({"/usr/bin/unshare", unshare, "/bin/sh", "-c", prelude + script},
                                {{"VAULTKEEPER_CONTENT", std::string(VK_SOURCE_DIR) + "/content"},
                                 {"ASAN_OPTIONS", "detect_leaks=0"}});
    if (run.exitCode == 99 || (run.exitCode != 0 && Contains(run.err, "unshare"))) return {};
    return run;
}

// Fills a fresh tmpfs of 512 KiB to leave FREE KiB.
const char* const kSmallDisk =
    "small_disk() { mount -t tmpfs -o size=512k tmpfs \"$D\" && "
    "dd if=/dev/zero of=\"$D/fill\" bs=1k count=$((512 - $1)) 2>/dev/null; }; ";

TEST(DiskFull, StartingOnAFullDiskSaysSoAndLeavesNothingBehind) {
    const std::string script = std::string(kSmallDisk) +
                               "small_disk 256; "
                               "\"$SIM\" run --save \"$D/save.sqlite3\" --seconds 0 --quiet "
                               ">/dev/null || exit 98; "
                               "cp \"$D/save.sqlite3\" /dev/shm/vk-disk-full-$$ 2>/dev/null; "
                               "dd if=/dev/zero of=\"$D/more\" bs=1k count=512 2>/dev/null; "
                               "echo \"== existing\"; \"$SIM\" run --save \"$D/save.sqlite3\" "
                               "--seconds 1 --quiet; echo \"rc=$?\"; ls \"$D\"; "
                               "cmp -s \"$D/save.sqlite3\" /dev/shm/vk-disk-full-$$ && "
                               "echo unchanged; rm -f /dev/shm/vk-disk-full-$$; "
                               "echo \"== new\"; \"$SIM\" run --save \"$D/new.sqlite3\" "
                               "--seconds 1 --quiet; echo \"rc=$?\"; ls \"$D\"; ";
    const auto run = InMountNamespace(script);
    if (!run) GTEST_SKIP() << "no mount namespace here to make a small disk in";
    ASSERT_EQ(run->exitCode, 0) << run->out << run->err;
    const std::string existing = run->out.substr(0, run->out.find("== new"));
    const std::string fresh = run->out.substr(run->out.find("== new"));
    EXPECT_EQ(existing, "== existing\nrc=1\nfill\nmore\nsave.sqlite3\nunchanged\n");
    EXPECT_EQ(fresh, "== new\nrc=1\nfill\nmore\nsave.sqlite3\n") << "no new.sqlite3 or its -shm";
    EXPECT_TRUE(Contains(run->err, "cannot read save file '")) << run->err;
    EXPECT_TRUE(Contains(run->err, "save.sqlite3': the disk is full\n")) << run->err;
    EXPECT_TRUE(Contains(run->err, "new.sqlite3': the disk is full\n")) << run->err;
    EXPECT_FALSE(Contains(run->err, "disk I/O error")) << run->err;
}

TEST(DiskFull, QuietStillSaysWhyTheSaveCouldNotBeWritten) {
    // Enough room to open a new save but not for all it writes: where that falls depends on the
    // page sizes, so try a few.
    std::string script = kSmallDisk;
    for (int free = 48; free <= 160; free += 16) {
        script += "small_disk " + std::to_string(free) + "; echo \"== " + std::to_string(free) +
                  "\"; \"$SIM\" run --save \"$D/save.sqlite3\" --seconds 1 --quiet 2>&1; "
                  "echo \"rc=$?\"; umount \"$D\"; ";
    }
    const auto run = InMountNamespace(script);
    if (!run) GTEST_SKIP() << "no mount namespace here to make a small disk in";
    ASSERT_EQ(run->exitCode, 0) << run->out << run->err;
    int failedWrites = 0;
    std::istringstream blocks(run->out);
    std::string line, block;
    auto check = [&] {
        if (!Contains(block, "could not be written")) return;
        ++failedWrites;
        EXPECT_TRUE(Contains(block, "could not write save file")) << block;
        EXPECT_TRUE(Contains(block, "disk is full")) << block;
        EXPECT_TRUE(Contains(block, "rc=1")) << block;
    };
    while (std::getline(blocks, line)) {
        if (line.rfind("== ", 0) == 0) {
            check();
            block.clear();
        }
        block += line + "\n";
    }
    check();
    EXPECT_GT(failedWrites, 0) << "no disk size gave a game whose writes failed:\n" << run->out;
}

}  // namespace
}  // namespace vk
