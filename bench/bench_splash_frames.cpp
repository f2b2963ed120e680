// The splash while the bank preloads behind it: every frame from the splash's first to the
// bank's first, timed one by one. What matters to the player is the longest frame (a stall
// stops the bar), so that is the figure reported, beside the mean.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "bench_paths.h"
#include "platform/base/analytics.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_manager.h"
#include "platform/store/memory_store.h"
#include "platform/video/scripted_video_service.h"
#include "sim/lib/sim_host.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_SplashFrames(benchmark::State& state) {
    double longest = 0.0, total = 0.0, frames = 0.0, bankFirst = 0.0;
    for (auto _ : state) {
        // The engine and its scenes are made and go down outside the time measured.
        vk::MemoryStore store;
        vk::MemoryAnalytics analytics;
        vk::ScriptedVideoService video;
        vk::SimHost host(store, analytics, video, vk::GameScenes(VK_CONTENT_DIR),
                         vk::SimHost::Options{.recordLog = false});
        std::string error;
        if (!host.HasScene("Splash")) {
            state.SkipWithError("no Splash scene");
            return;
        }
        host.engine().scenes().SetBackgroundWaits(state.range(0) != 0);
        if (!host.Start("Splash", error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        const bool windowPace = state.range(0) == 0;
        double runLongest = 0.0, runTotal = 0.0;
        int n = 0;
        auto tick = Clock::now();
        // The bar takes 14 s; a minute is plenty and stops a splash that never opens the bank.
        for (; n < 60 * 60 && host.sceneName() == "Splash"; ++n) {
            const auto t0 = Clock::now();
            host.Frames(1);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            runLongest = std::max(runLongest, ms);
            runTotal += ms;
            // The window shows a frame every 1/60 s; the other threads work meanwhile.
            tick += std::chrono::microseconds(16667);
            if (windowPace) std::this_thread::sleep_until(tick);
        }
        if (host.sceneName() == "Splash") {
            state.SkipWithError("the splash never opened the bank");
            return;
        }
        // The bank's own first frame, where every component starts play: after the splash,
        // but a frame the player waits for all the same.
        const auto b0 = Clock::now();
        host.Frames(1);
        bankFirst = std::max(bankFirst,
                             std::chrono::duration<double, std::milli>(Clock::now() - b0).count());
        state.SetIterationTime(runLongest / 1000.0);
        longest = std::max(longest, runLongest);
        total += runTotal;
        frames += n;
    }
    state.counters["longest_frame_ms"] = longest;
    state.counters["mean_frame_ms"] = frames > 0 ? total / frames : 0.0;
    state.counters["bank_first_frame_ms"] = bankFirst;
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
// Paced like the window, the splash takes its 14 s: one run.
BENCHMARK(BM_SplashFrames)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_SplashFrames)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
