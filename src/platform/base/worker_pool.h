#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <type_traits>
#include <vector>

namespace vk {

// A few threads that share out the items of one loop at a time with the thread that asks.
// Made for short loops many times a second (the crowd's per-agent passes): a worker spins a
// while after each loop before it sleeps, so loops that come close together start without a
// wake-up. A worker that is slow to come (the machine is busy) holds nothing up: the loop ends
// once every item is done, whoever did it.
class WorkerPool {
  public:
    // `threads` counts the asking thread: 1 runs every loop on it alone.
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int threads() const { return static_cast<int>(workers_.size()) + 1; }
    // How long a worker stays awake after its last item.
    void SetSpin(std::chrono::microseconds spin) { spinNs_.store(spin.count() * 1000); }

    // Calls fn(item, slot) once for every item in [0, count) and returns when all are done.
    // Items run in any order; `slot` (0 for the asking thread, up to threads() - 1) says which
    // thread runs it, so each thread can keep its own scratch. Not re-entrant.
    template <typename F>
    void For(int count, F&& fn) {
        if (count <= 0) return;
        if (workers_.empty() || count == 1) {
            for (int i = 0; i < count; ++i) fn(i, 0);
            return;
        }
        Run(count, &Call<std::remove_reference_t<F>>, &fn);
    }

    // Most items one loop may have.
    static constexpr int kMaxItems = (1 << 24) - 1;

  private:
    using Body = void (*)(void*, int, int);
    template <typename F>
    static void Call(void* f, int item, int slot) {
        (*static_cast<F*>(f))(item, slot);
    }

    void Run(int count, Body body, void* ctx);
    // Takes items of the published loop while there are any.
    void Take(int slot);
    void Work(int slot);

    // The loop on offer, one word so a claim checks it in the same step:
    // generation (8 bits) | item count (24 bits) | next run of items (32 bits).
    std::atomic<std::uint64_t> ticket_{0};
    Body body_ = nullptr;
    void* ctx_ = nullptr;
    std::atomic<int> done_{0};
    std::atomic<int> sleepers_{0};
    std::atomic<std::uint32_t> wake_{0};
    std::atomic<bool> stop_{false};
    std::atomic<std::int64_t> spinNs_{100'000};
    std::uint64_t generation_ = 0;
    std::vector<std::thread> workers_;
};

}  // namespace vk
