#include "platform/base/worker_pool.h"

#include <algorithm>

namespace vk {
namespace {

constexpr int kGenerationShift = 56;
constexpr int kCountShift = 32;
constexpr std::uint64_t kCountMask = 0xFFFFFF;
constexpr std::uint64_t kItemMask = 0xFFFFFFFF;
constexpr std::uint64_t kGenerationMask = 0xFF;
constexpr int kRunsPerThread = 2;

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

}  // namespace

WorkerPool::WorkerPool(int threads) {
    const int workers = std::clamp(threads, 1, 64) - 1;
    workers_.reserve(static_cast<std::size_t>(workers));
    for (int slot = 1; slot <= workers; ++slot) workers_.emplace_back([this, slot] { Work(slot); });
}

WorkerPool::~WorkerPool() {
    stop_.store(true);
    wake_.fetch_add(1);
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
}

void WorkerPool::Run(int count, Body body, void* ctx) {
    if (count > kMaxItems) {
        for (int i = 0; i < count; ++i) body(ctx, i, 0);
        return;
    }
    body_ = body;
    ctx_ = ctx;
    done_.store(0, std::memory_order_relaxed);
    generation_ = (generation_ + 1) & kGenerationMask;
    ticket_.store(generation_ << kGenerationShift | static_cast<std::uint64_t>(count)
                                                        << kCountShift);
    if (sleepers_.load() > 0) {
        wake_.fetch_add(1);
        wake_.notify_all();
    }
    Take(0);
    while (done_.load(std::memory_order_acquire) < count) Pause();
}

void WorkerPool::Take(int slot) {
    const int threads = this->threads();
    int doneHere = 0;
    for (;;) {
        const std::uint64_t t = ticket_.fetch_add(1, std::memory_order_acq_rel);
        const int count = static_cast<int>((t >> kCountShift) & kCountMask);
        // Items are claimed a run at a time, a few runs for each thread, so claims are few
        // and a thread with cheap items takes more runs.
        const std::uint64_t run = static_cast<std::uint64_t>(
            std::max(1, (count + threads * kRunsPerThread - 1) / (threads * kRunsPerThread)));
        const std::uint64_t first = (t & kItemMask) * run;
        // The loop (this one, or a later one published meanwhile) has no run left.
        if (first >= static_cast<std::uint64_t>(count)) break;
        const int end = static_cast<int>(std::min<std::uint64_t>(first + run, count));
        // The loop cannot end, nor the next one be published, before this thread counts its
        // items done, so the body read here is the one the claim was for.
        for (int i = static_cast<int>(first); i < end; ++i) body_(ctx_, i, slot);
        doneHere += end - static_cast<int>(first);
    }
    if (doneHere > 0) done_.fetch_add(doneHere, std::memory_order_release);
}

void WorkerPool::Work(int slot) {
    using Clock = std::chrono::steady_clock;
    std::uint64_t seen = 0;
    Clock::time_point idleSince = Clock::now();
    unsigned polls = 0;
    while (!stop_.load(std::memory_order_relaxed)) {
        const std::uint64_t gen = ticket_.load(std::memory_order_acquire) >> kGenerationShift;
        if (gen != seen) {
            seen = gen;
            Take(slot);
            idleSince = Clock::now();
            polls = 0;
            continue;
        }
        // The clock is read now and then; a poll is a few nanoseconds.
        if (++polls % 64 != 0 ||
            Clock::now() - idleSince < std::chrono::nanoseconds(spinNs_.load())) {
            Pause();
            continue;
        }
        // Sleep until the next loop. The publisher looks for sleepers after it publishes, and
        // a sleeper looks for a loop after it counts itself, so one of them always sees the
        // other.
        const std::uint32_t w = wake_.load();
        sleepers_.fetch_add(1);
        if ((ticket_.load() >> kGenerationShift) == seen && !stop_.load()) wake_.wait(w);
        sleepers_.fetch_sub(1);
        idleSince = Clock::now();
        polls = 0;
    }
}

}  // namespace vk
