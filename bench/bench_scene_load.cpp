// From nothing to the bank's first frame: a new engine, the content read and the scene built
// (objects, components, wiring, the navigation mesh baked), then the first frame, in which
// every component starts play. Also a restart of the scene on a running engine.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench_paths.h"
#include "platform/base/analytics.h"
#include "platform/core/scene.h"
#include "platform/store/memory_store.h"
#include "platform/video/scripted_video_service.h"
#include "sim/lib/sim_host.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void BM_SceneLoadToFirstFrame(benchmark::State& state) {
    double load = 0.0, first = 0.0, objects = 0.0;
    for (auto _ : state) {
        // The engine and scene are made and go down outside the time measured.
        vk::MemoryStore store;
        vk::MemoryAnalytics analytics;
        vk::ScriptedVideoService video;
        vk::SimHost host(store, analytics, video, vk::GameScenes(VK_CONTENT_DIR),
                         vk::SimHost::Options{.recordLog = false});
        const auto t0 = Clock::now();
        std::string error;
        if (!host.Start("MainScene", error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        const auto t1 = Clock::now();
        host.Frames(1);
        const auto t2 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
        load += Ms(t1 - t0);
        first += Ms(t2 - t1);
        objects += static_cast<double>(host.scene()->objects().size());
    }
    state.counters["load_ms"] = benchmark::Counter(load, benchmark::Counter::kAvgIterations);
    state.counters["first_frame_ms"] =
        benchmark::Counter(first, benchmark::Counter::kAvgIterations);
    state.counters["objects"] = benchmark::Counter(objects, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SceneLoadToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_SceneRestartToFirstFrame(benchmark::State& state) {
    vk::MemoryStore store;
    vk::MemoryAnalytics analytics;
    vk::ScriptedVideoService video;
    vk::SimHost host(store, analytics, video, vk::GameScenes(VK_CONTENT_DIR),
                     vk::SimHost::Options{.recordLog = false});
    std::string error;
    if (!host.Start("MainScene", error)) throw std::runtime_error(error);
    host.Wait(1.0);
    for (auto _ : state) {
        host.Restart(error);
        host.Frames(1);
    }
}
BENCHMARK(BM_SceneRestartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
