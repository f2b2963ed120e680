// One frame of the bank scene with every counter and panel present and nothing moving, and
// the scene load, so later stages can see what they add.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "platform/base/analytics.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/store/memory_store.h"
#include "platform/video/scripted_video_service.h"
#include "scene/scene_catalog.h"
#include "sim/lib/sim_host.h"

namespace {

struct Bank {
    vk::MemoryStore store;
    vk::MemoryAnalytics analytics;
    vk::ScriptedVideoService video;
    vk::SimHost host{store, analytics, video, vk::GameScenes(VK_CONTENT_DIR),
                     vk::SimHost::Options{.recordLog = false}};

    Bank() {
        std::string error;
        if (!host.Start("MainScene", error)) throw std::runtime_error(error);
        host.Wait(3.0);  // past the start-up routines and effects
    }
};

void BM_BankFrameIdle(benchmark::State& state) {
    Bank bank;
    for (auto _ : state) bank.host.Frames(1);
    state.counters["objects"] = static_cast<double>(bank.host.scene()->objects().size());
}
BENCHMARK(BM_BankFrameIdle);

void BM_BankSceneLoad(benchmark::State& state) {
    Bank bank;
    for (auto _ : state) {
        std::string error;
        bank.host.Restart(error);
        bank.host.Frames(1);
    }
}
BENCHMARK(BM_BankSceneLoad)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
