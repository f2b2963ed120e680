// One frame of the bank scene with every counter and panel present and nothing moving, and
// the scene load, so later stages can see what they add.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "bench_paths.h"
#include "platform/base/analytics.h"
#include "platform/core/kind_lookup.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/store/memory_store.h"
#include "platform/video/scripted_video_service.h"
#include "scene/scene_catalog.h"
#include "sim/lib/scenario_runner.h"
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

// The player holds the pick button at a full deposit drawer: the hold repeats, bundles move,
// the carried tray fills. When the carry limit stops it, the drawer and the hands are reset
// outside the timed part.
void BM_BankFrameHeldPick(benchmark::State& state) {
    Bank bank;
    vk::ScenarioRunner runner(bank.host, bank.video, bank.analytics);
    const vk::ScenarioOutcome setup = runner.Run(R"(
set DepositDesk:Counter MoneyLimit 20000
set DepositDesk:Counter Money 20000
look Desks/DepositDesk/CashTray
call DepositPick SetActive true
down DepositPick
)",
                                                 "bench.vks");
    if (setup.exitCode != vk::kScenarioPassed) {
        state.SkipWithError(setup.message.c_str());
        return;
    }
    vk::Scene& scene = *bank.host.scene();
    int resets = 0;
    for (auto _ : state) {
        bank.host.Frames(1);
        const vk::Value carried = vk::ReadPart(scene, "PlayerObjectHolderManager", "Money");
        if (const int* m = carried.Get<int>(); m && *m >= 12000) {
            state.PauseTiming();
            vk::WritePart(scene, "PlayerObjectHolderManager", "Money", vk::Value(0));
            runner.Run(
                "set DepositDesk:Counter Money 20000\ncall DepositPick SetActive true\ndown "
                "DepositPick\n",
                "bench.vks");
            ++resets;
            state.ResumeTiming();
        }
    }
    state.counters["refills"] = resets;
}
BENCHMARK(BM_BankFrameHeldPick);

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
