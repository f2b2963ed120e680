// A process killed in the middle of writing must leave a save that opens and holds exactly one
// whole flushed generation: never a mix, never older than what was reported as flushed.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include "platform/store/sqlite_store.h"
#include "platform/store/store_test_util.h"

namespace vk {
namespace {

constexpr int kKeys = 10;

std::string KeyName(int i) {
    std::string name = "k";  // not "k" + ...: g++ 12 -O3 gives a false -Wrestrict warning
    name += std::to_string(i);
    return name;
}

// Child: continue from the generation on disk; write every key with the next generation,
// flush, report it, forever.
[[noreturn]] void WriteGenerations(const std::filesystem::path& path, int report_fd) {
    try {
        auto store = SqliteStore::Open(path, StoreOpenMode::FailOnDamaged);
        for (std::int32_t n = store->LoadInt(KeyName(0)) + 1;; ++n) {
            for (int i = 0; i < kKeys; ++i) store->StoreInt(KeyName(i), n);
            if (!store->Flush()) _exit(4);
            if (write(report_fd, &n, sizeof n) != sizeof n) _exit(5);
        }
    } catch (...) {
        _exit(3);
    }
}

TEST(StoreKill, KilledWriterLeavesExactlyOneFlushedGeneration) {
    store_test::TempDir dir;
    const std::filesystem::path path = dir / "save.sqlite3";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delay_us(0, 60000);

    std::int32_t last_reported = 0;
    for (int round = 0; round < 10; ++round) {
        // The first round kills before the store is even open.
        const int delay = round == 0 ? 0 : delay_us(rng);
        SCOPED_TRACE("round " + std::to_string(round) + ", kill after " + std::to_string(delay) +
                     " us");
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            WriteGenerations(path, fds[1]);
        }
        close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped by itself with status " << status;

        std::int32_t n = 0;
        while (read(fds[0], &n, sizeof n) == sizeof n) last_reported = n;
        close(fds[0]);

        std::string notice;
        auto store = SqliteStore::Open(path, StoreOpenMode::SetAsideDamaged, &notice);
        ASSERT_EQ(notice, "") << "the killed writer left a damaged file";
        const std::int32_t generation = store->LoadInt(KeyName(0), -1);
        if (generation == -1) {
            EXPECT_TRUE(store->Entries().empty());
            EXPECT_EQ(last_reported, 0) << "a reported flush is missing from the file";
        } else {
            EXPECT_EQ(store->Entries().size(), static_cast<std::size_t>(kKeys));
            for (int i = 0; i < kKeys; ++i) {
                EXPECT_EQ(store->LoadInt(KeyName(i), -1), generation) << KeyName(i);
            }
            EXPECT_GE(generation, last_reported);
            EXPECT_LE(generation, last_reported + 1);
        }
        last_reported = std::max(last_reported, generation);
    }
}

}  // namespace
}  // namespace vk
