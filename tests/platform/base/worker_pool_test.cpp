// The worker pool runs every item of a loop exactly once, tells each call which thread runs
// it, sees a loop through whether its workers are spinning, asleep or late, and winds down
// cleanly at any point.
#include "platform/base/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace vk {
namespace {

struct Tally {
    explicit Tally(int n) : hits(static_cast<std::size_t>(n)) {}
    std::vector<std::atomic<int>> hits;
    std::atomic<int> badSlot{0};
};

// Runs one loop of `count` items and checks each ran once on a slot the pool has.
void RunAndCheck(WorkerPool& pool, int count, const std::string& what) {
    Tally t(count);
    pool.For(count, [&](int i, int slot) {
        if (slot < 0 || slot >= pool.threads()) t.badSlot.fetch_add(1);
        t.hits[static_cast<std::size_t>(i)].fetch_add(1);
    });
    EXPECT_EQ(t.badSlot.load(), 0) << what;
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(t.hits[static_cast<std::size_t>(i)].load(), 1) << what << ", item " << i;
}

TEST(WorkerPool, EveryItemRunsOnceOnAThreadOfThePool) {
    for (int threads : {1, 2, 3, 4, 8}) {
        WorkerPool pool(threads);
        EXPECT_EQ(pool.threads(), threads);
        // Many loops back to back, of sizes around the runs' edges, so claims cross loops.
        for (int round = 0; round < 300; ++round) {
            const int count = (round * 37) % 97;
            RunAndCheck(pool, count,
                        std::to_string(threads) + " threads, round " + std::to_string(round));
            if (HasFatalFailure()) return;
        }
    }
}

// Loops that come after the workers went to sleep, or while they are still waking.
TEST(WorkerPool, LoopsFinishWhetherTheWorkersSpinOrSleep) {
    WorkerPool pool(4);
    pool.SetSpin(std::chrono::microseconds(0));
    for (int round = 0; round < 200; ++round) {
        if (round % 20 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        RunAndCheck(pool, 1 + round % 40, "round " + std::to_string(round));
        if (HasFatalFailure()) return;
    }
}

// The loop returns only once every item is done, and each thread's scratch is its own.
TEST(WorkerPool, ALoopEndsOnlyWhenItsLastItemIsDoneAndSlotsNeverShare) {
    WorkerPool pool(4);
    std::vector<std::atomic<int>> inSlot(4);
    std::atomic<int> shared{0};
    std::atomic<int> finished{0};
    for (int round = 0; round < 50; ++round) {
        finished = 0;
        pool.For(24, [&](int i, int slot) {
            if (inSlot[static_cast<std::size_t>(slot)].fetch_add(1) != 0) shared.fetch_add(1);
            if (i % 7 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
            inSlot[static_cast<std::size_t>(slot)].fetch_sub(1);
            finished.fetch_add(1);
        });
        ASSERT_EQ(finished.load(), 24) << "round " << round;
    }
    EXPECT_EQ(shared.load(), 0) << "two items ran at once on one slot";
}

// A pool winds down (its destructor returns) whatever its workers are doing.
TEST(WorkerPool, WindsDownIdleBusyOrNeverUsed) {
    { WorkerPool never(4); }
    {
        WorkerPool used(3);
        RunAndCheck(used, 50, "before winding down");
    }
    {
        WorkerPool asleep(3);
        asleep.SetSpin(std::chrono::microseconds(0));
        RunAndCheck(asleep, 10, "before sleeping");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        RunAndCheck(asleep, 10, "after sleeping");
    }
}

}  // namespace
}  // namespace vk
