// What sharing one loop out costs: a loop of `items` items, each about `work_ns` nanoseconds of
// arithmetic, on `threads` threads (1: the caller alone). The crowd shares three such loops a
// step, of a few to a thousand agents.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "platform/base/worker_pool.h"

namespace {

// About `ns` nanoseconds of work the compiler cannot drop.
float Busy(int ns, float seed) {
    float x = seed;
    for (int i = 0; i < ns; ++i) x = x * 0.999f + 0.5f;
    return x;
}

void BM_WorkerPoolLoop(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    const int workNs = static_cast<int>(state.range(1));
    vk::WorkerPool pool(static_cast<int>(state.range(2)));
    std::vector<float> out(static_cast<std::size_t>(items));
    for (auto _ : state) {
        pool.For(items, [&](int i, int) {
            out[static_cast<std::size_t>(i)] = Busy(workNs, static_cast<float>(i));
        });
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["threads"] = pool.threads();
}
BENCHMARK(BM_WorkerPoolLoop)
    ->ArgNames({"items", "work_ns", "threads"})
    ->ArgsProduct({{8, 30}, {0, 1000}, {1, 2, 4}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
